// A records server's connection string as it may be shown or stored: never its password.
#pragma once

#include <string>
#include <string_view>

namespace tintra {

// `connection` with any password in it replaced by "***": the user information of a
// postgresql:// address ("user:secret@host"), its "password=" query parameter, or a
// "password=" word of the key=value form.
std::string RedactedConnection(std::string_view connection);

// Whether `connection` carries a password of its own (which must then not be stored).
bool CarriesPassword(std::string_view connection);

// Whether `connection` names a PostgreSQL server: a postgresql:// or postgres:// address, or
// libpq's key=value words.
bool IsServerConnection(std::string_view connection);

}  // namespace tintra
