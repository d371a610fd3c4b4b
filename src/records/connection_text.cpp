#include "records/connection_text.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>
#include <vector>

namespace tintra {
namespace {

constexpr std::string_view kHidden = "***";

struct Span {
  std::size_t begin;
  std::size_t end;
};

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

std::optional<std::size_t> uriSchemeLength(std::string_view connection) {
  for (std::string_view scheme : {"postgresql://", "postgres://"}) {
    if (startsWith(connection, scheme)) return scheme.size();
  }
  return std::nullopt;
}

// Where the passwords of a postgresql:// address are: after the user's name and its colon,
// and the values of "password=" parameters.
std::vector<Span> uriPasswords(std::string_view uri, std::size_t schemeLength) {
  std::vector<Span> spans;
  const std::size_t authorityEnd = std::min(uri.find_first_of("/?", schemeLength), uri.size());
  const std::string_view authority = uri.substr(schemeLength, authorityEnd - schemeLength);
  // Only the text before the last '@' is searched for the user's colon, so a ':' before a port in
  // the host part is left alone.
  const std::size_t at = authority.rfind('@');
  if (at != std::string_view::npos) {
    const std::size_t colon = authority.substr(0, at).find(':');
    if (colon != std::string_view::npos)
      spans.push_back({schemeLength + colon + 1, schemeLength + at});
  }
  const std::size_t query = uri.find('?', authorityEnd);
  for (std::size_t p = query; p != std::string_view::npos && p < uri.size();) {
    const std::size_t begin = p + 1;
    const std::size_t end = std::min(uri.find('&', begin), uri.size());
    const std::string_view parameter = uri.substr(begin, end - begin);
    if (startsWith(parameter, "password=")) spans.push_back({begin + 9, end});
    // Each parameter runs from just after a '?' or '&' to the next '&'. The value span skips the 9
    // characters of "password=".
    p = end < uri.size() ? end : std::string_view::npos;
  }
  return spans;
}

// The values of "password" words in libpq's key = value form (values may be single-quoted, with
// backslash escapes).
std::vector<Span> wordPasswords(std::string_view text) {
  std::vector<Span> spans;
  std::size_t p = 0;
  const auto skipSpaces = [&] {
    while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p]))) ++p;
  };
  while (true) {
    skipSpaces();
    if (p >= text.size()) break;
    const std::size_t keyBegin = p;
    while (p < text.size() && text[p] != '=' && !std::isspace(static_cast<unsigned char>(text[p])))
      ++p;
    const std::string_view key = text.substr(keyBegin, p - keyBegin);
    skipSpaces();
    // A word with no '=' after it is skipped, and p already stands on the next word.
    if (p >= text.size() || text[p] != '=') continue;
    ++p;
    skipSpaces();
    const std::size_t valueBegin = p;
    if (p < text.size() && text[p] == '\'') {
      for (++p; p < text.size() && text[p] != '\''; ++p) {
        if (text[p] == '\\') ++p;
      }
      // A backslash skips the character after it, so an escaped quote does not end the value. The
      // span includes both quotes, so "password='a b'" is hidden whole.
      p = std::min(p + 1, text.size());
    } else {
      while (p < text.size() && !std::isspace(static_cast<unsigned char>(text[p]))) ++p;
    }
    if (key == "password") spans.push_back({valueBegin, p});
  }
  return spans;
}

std::vector<Span> passwordsIn(std::string_view connection) {
  if (const auto scheme = uriSchemeLength(connection)) return uriPasswords(connection, *scheme);
  return wordPasswords(connection);
}

}  // namespace

std::string RedactedConnection(std::string_view connection) {
  std::string shown;
  std::size_t copied = 0;
  for (const Span& span : passwordsIn(connection)) {
    shown.append(connection.substr(copied, span.begin - copied));
    shown.append(kHidden);
    copied = span.end;
  }
  shown.append(connection.substr(copied));
  return shown;
}

bool CarriesPassword(std::string_view connection) {
  return !passwordsIn(connection).empty();
}

bool IsServerConnection(std::string_view connection) {
  return uriSchemeLength(connection).has_value() || connection.find('=') != std::string_view::npos;
}

}  // namespace tintra
