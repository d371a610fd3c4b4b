#include "records/connection_text.h"

#include <gtest/gtest.h>

namespace tintra {
namespace {

struct RedactionCase {
  const char* name;
  const char* connection;
  const char* shown;
};

class RedactionTest : public ::testing::TestWithParam<RedactionCase> {};

TEST_P(RedactionTest, PasswordsAreHiddenAndNothingElse) {
  const RedactionCase& c = GetParam();
  EXPECT_EQ(RedactedConnection(c.connection), c.shown);
  EXPECT_EQ(CarriesPassword(c.connection), std::string(c.connection) != c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Connections, RedactionTest,
    ::testing::Values(
        RedactionCase{"UriWithout", "postgresql://line@db.example:5432/tintra",
                      "postgresql://line@db.example:5432/tintra"},
        RedactionCase{"UriUserPassword", "postgresql://line:s3cr@t@db.example/tintra",
                      "postgresql://line:***@db.example/tintra"},
        RedactionCase{"ShortScheme", "postgres://line:pw@db/tintra",
                      "postgres://line:***@db/tintra"},
        RedactionCase{"UriParameter",
                      "postgresql://db/tintra?user=line&password=pw&sslmode=require",
                      "postgresql://db/tintra?user=line&password=***&sslmode=require"},
        RedactionCase{"ColonAfterHost", "postgresql://db.example:5432",
                      "postgresql://db.example:5432"},
        RedactionCase{"Words", "host=db user=line password=pw dbname=tintra",
                      "host=db user=line password=*** dbname=tintra"},
        RedactionCase{"QuotedWord", "host=db password = 'a b\\' c' dbname=tintra",
                      "host=db password = *** dbname=tintra"},
        RedactionCase{"WordsWithout", "host=/tmp/pg user=tintra", "host=/tmp/pg user=tintra"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(ServerConnectionTest, AddressesAndWordsNameAServer) {
  EXPECT_TRUE(IsServerConnection("postgresql://db/tintra"));
  EXPECT_TRUE(IsServerConnection("host=db dbname=tintra"));
  EXPECT_FALSE(IsServerConnection("db.example"));
  EXPECT_FALSE(IsServerConnection(""));
}

}  // namespace
}  // namespace tintra
