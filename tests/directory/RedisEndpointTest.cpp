#include <gtest/gtest.h>

#include "platform/directory/RedisEndpoint.h"

namespace {

struct EndpointCase {
    const char* Address;
    bool Valid;
    const char* Host;
    uint16_t Port;
    int Database;
};

class RedisEndpointTest : public testing::TestWithParam<EndpointCase> {};

TEST_P(RedisEndpointTest, ParsesAddressesAndRefusesPasswordsInThem) {
    const EndpointCase& c = GetParam();
    std::string error;
    auto endpoint = RedisEndpoint::Parse(c.Address, error);
    ASSERT_EQ(endpoint.has_value(), c.Valid) << c.Address << ": " << error;
    if (c.Valid) {
        EXPECT_EQ(endpoint->Host, c.Host);
        EXPECT_EQ(endpoint->Port, c.Port);
        EXPECT_EQ(endpoint->Database, c.Database);
        EXPECT_TRUE(endpoint->Password.empty());
    } else {
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find("secret"), std::string::npos) << "the error repeats the password";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, RedisEndpointTest,
    testing::Values(EndpointCase{"redis://127.0.0.1:6380/2", true, "127.0.0.1", 6380, 2},
                    EndpointCase{"redis://cache.local:7000", true, "cache.local", 7000, 0},
                    EndpointCase{"redis://cache.local", true, "cache.local", 6379, 0},
                    EndpointCase{"redis://cache.local/5", true, "cache.local", 6379, 5},
                    EndpointCase{"redis://:secret@cache.local:6379", false, "", 0, 0},
                    EndpointCase{"redis://user:secret@cache.local", false, "", 0, 0},
                    EndpointCase{"http://cache.local:6379", false, "", 0, 0},
                    EndpointCase{"cache.local:6379", false, "", 0, 0},
                    EndpointCase{"redis://:6379", false, "", 0, 0},
                    EndpointCase{"redis://cache.local:0", false, "", 0, 0},
                    EndpointCase{"redis://cache.local:65536", false, "", 0, 0},
                    EndpointCase{"redis://cache.local:63x", false, "", 0, 0},
                    EndpointCase{"redis://cache.local:6379/x", false, "", 0, 0},
                    EndpointCase{"redis://cache.local:6379/", false, "", 0, 0}));

TEST(RedisEndpointDescribe, NamesHostPortAndDatabaseButNeverThePassword) {
    RedisEndpoint endpoint{"cache.local", 7000, 3, "hunter2"};
    EXPECT_EQ(endpoint.Describe(), "cache.local:7000/3");
}

}  // namespace
