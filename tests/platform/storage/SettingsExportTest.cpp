// Export of the whole store as JSON and the all-or-nothing import.
#include "platform/storage/SettingsExport.h"

#include "platform/storage/SettingsStore.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Engine;

TEST(SettingsExport, FormatAndRoundTrip) {
    auto store = SettingsStore::OpenInMemory();
    store->SetInt("COIN_NUMBER", -12);
    // 0.1 has no exact float. The nearest one, written with the digits of a double, is the
    // 0.10000000149011612 expected below.
    store->SetFloat("USD_NUMBER", 0.1f);
    // The two escaped bytes are ë in UTF-8. They are expected unchanged in the JSON, while the
    // quotes gain a backslash.
    store->SetString("PLAYER_NAME", "Zo\xc3\xab \"Z\"");
    // The keys come out in alphabetical order, not in the order they were set: PLAYER_NAME was set
    // last but stands second.
    const std::string json = ExportSettingsJson(*store);
    EXPECT_EQ(json, R"({
  "format": "quizzaroo-settings",
  "version": 1,
  "keys": [
    {
      "key": "COIN_NUMBER",
      "type": "int",
      "value": -12
    },
    {
      "key": "PLAYER_NAME",
      "type": "string",
      "value": "Zoë \"Z\""
    },
    {
      "key": "USD_NUMBER",
      "type": "float",
      "value": 0.10000000149011612
    }
  ]
}
)");

    // JSON has no number for infinity, so this value tests that the export and import agree on
    // some other form for it. The next two are the edges of the float and integer ranges.
    store->SetFloat("inf", std::numeric_limits<float>::infinity());
    store->SetFloat("max", std::numeric_limits<float>::max());
    store->SetInt("min", std::numeric_limits<int32_t>::min());
    auto other = SettingsStore::OpenInMemory();
    // This key is not in the imported file. Its absence afterwards shows that an import replaces
    // the whole store and does not merge into it.
    other->SetInt("replaced", 1);
    std::string error;
    ASSERT_TRUE(ImportSettingsJson(*other, ExportSettingsJson(*store), error)) << error;
    EXPECT_EQ(other->Entries(), store->Entries());
    EXPECT_FALSE(other->HasKey("replaced"));
}

TEST(SettingsExport, InvalidFilesAreRefusedAndChangeNothing) {
    // The text stops just before the value of "keys", so each case that uses it supplies that
    // value and the closing brace.
    const std::string head = R"({"format":"quizzaroo-settings","version":1,"keys":)";
    struct Case {
        std::string json;
        const char* message; // a fragment of the error
    };
    // Entries are numbered from 0, so the repeated key is reported at entry 1. The range cases sit
    // just outside: 2147483648 is one above the largest 32-bit integer, and 1e39 is above the
    // largest float, about 3.4e38. The byte 0xff can never occur in UTF-8, so that text is refused
    // as not JSON.
    const Case cases[] = {
        {"", "not JSON"},
        {"{\"format\":", "not JSON"},
        {"[1,2]", "not a settings export"},
        {R"({"format":"other","version":1,"keys":[]})", "not a settings export"},
        {R"({"format":"quizzaroo-settings","keys":[]})", "version"},
        {R"({"format":"quizzaroo-settings","version":2,"keys":[]})", "version"},
        {R"({"format":"quizzaroo-settings","version":"1","keys":[]})", "version"},
        {head + "{}}", "\"keys\""},
        {R"({"format":"quizzaroo-settings","version":1,"keys":[],"extra":0})", "\"keys\""},
        {head + "[1]}", "entry 0"},
        {head + R"([{"key":"a","type":"int"}]})", "entry 0"},
        {head + R"([{"key":"a","type":"int","value":1,"more":2}]})", "entry 0"},
        {head + R"([{"key":1,"type":"int","value":1}]})", "must be strings"},
        {head + R"([{"key":"a","type":"int","value":1.5}]})", "32-bit integer"},
        {head + R"([{"key":"a","type":"int","value":"3"}]})", "32-bit integer"},
        {head + R"([{"key":"a","type":"int","value":2147483648}]})", "32-bit integer"},
        {head + R"([{"key":"a","type":"int","value":-2147483649}]})", "32-bit integer"},
        {head + R"([{"key":"a","type":"float","value":1e39}]})", "32-bit float"},
        // Beyond any number type: once an uncaught exception that ended the program.
        {head + R"([{"key":"F","type":"float","value":1e400}]})", "not JSON"},
        {head + R"([{"key":"I","type":"int","value":-1e400}]})", "not JSON"},
        {head + R"([{"key":"a","type":"float","value":"nan"}]})", "32-bit float"},
        {head + R"([{"key":"a","type":"float","value":null}]})", "32-bit float"},
        {head + R"([{"key":"a","type":"string","value":5}]})", "not a string"},
        {head + R"([{"key":"a","type":"bool","value":true}]})", "unknown type"},
        {head + R"([{"key":"ok","type":"int","value":1},{"key":"ok","type":"int","value":2}]})",
         "entry 1 (\"ok\"): key appears twice"},
        {head + "[]} trailing", "not JSON"},
        {head + "[{\"key\":\"a\xff\",\"type\":\"string\",\"value\":\"\"}]}", "not JSON"},
    };
    auto store = SettingsStore::OpenInMemory();
    store->SetInt("COIN_NUMBER", 50);
    store->SetString("PLAYER_NAME", "Jacob");
    // A copy taken once, before the loop. Every case is compared with it on the same store, so a
    // change made by one refused import would also fail the cases after it.
    const auto before = store->Entries();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A fresh string for each case, so a message from the case before cannot satisfy the
        // search.
        std::string error;
        EXPECT_FALSE(ImportSettingsJson(*store, c.json, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(store->Entries(), before);
    }
    // The last entry is broken: nothing of the first two is taken either.
    std::string error;
    EXPECT_FALSE(ImportSettingsJson(
        *store,
        head + R"([{"key":"a","type":"int","value":1},{"key":"b","type":"int","value":2},)" +
            R"({"key":"c","type":"int","value":0.5}]})",
        error));
    EXPECT_EQ(store->Entries(), before);

    // An empty list is a valid export, and importing it clears the store.
    ASSERT_TRUE(ImportSettingsJson(*store, head + "[]}", error)) << error;
    EXPECT_TRUE(store->Entries().empty());
}
