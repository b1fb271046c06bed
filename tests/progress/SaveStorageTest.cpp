// Encrypted records: the known answer of the format, round trips, fresh IVs, damaged
// values, the storage object's first creation and the start counter, and the sound switches.
#include "progress/QVSaver.h"

#include "platform/audio/AudioSystem.h"
#include "platform/runtime/Debug.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/SettingsStore.h"
#include "progress/QVMusicSave.h"
#include "progress/UserData.h"
#include "progress/UserStorage.h"
#include "qv/QVAudioManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using Engine::PlayerPrefs;

namespace {
// Checks encrypted records from the cipher text up to the storage object that loads them at each
// start, all on in-memory stores. Text passes through QVSaver under a password, lands in
// PlayerPrefs under a key made from a prefix and a tag, and must come back only when the value is
// whole and the password matches. The password, the sound switches and the current store are
// shared by the whole process, so the fixture gives each test a new store and resets the password
// afterwards. Several starts of the game are imitated by passing one store from runtime to
// runtime.
class SaveStorageTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::SetStore(Engine::SettingsStore::OpenInMemory()); }
    void TearDown() override {
        QVSaver::ResetPassword();
        PlayerPrefs::Close();
    }
};

std::string Decrypted(const std::string& key) {
    std::string json;
    EXPECT_TRUE(QVSaver::TryDecrypt(PlayerPrefs::GetString(key), json)) << key;
    return json;
}

// One start of the game: a runtime of its own on `store`, which it hands back when it ends,
// as a game that quits leaves its settings file to the next start.
struct GameStart {
    // Takes the store out of the caller's pointer, which stays empty until this start ends. The
    // caller must not touch the store through it in between.
    explicit GameStart(std::unique_ptr<Engine::KeyValueStore>& store) : m_store(store) {
        PlayerPrefs::SetStore(std::move(store));
    }
    // SetStore returns the store it replaces. This body runs before the members are destroyed, so
    // the store is back with the caller before the runtime goes.
    ~GameStart() { m_store = PlayerPrefs::SetStore(nullptr); }
    Engine::Runtime rt; // made first: the store goes to this runtime
    std::unique_ptr<Engine::KeyValueStore>& m_store;
};
} // namespace

TEST_F(SaveStorageTest, KnownAnswer) {
    // The IV is stored in front of the cipher text. The 23 bytes of JSON are padded to 24, and
    // with the 8 of the IV that makes 32 bytes, or the 44 Base64 characters expected below.
    const Engine::Crypto::DesBlock iv = {0, 1, 2, 3, 4, 5, 6, 7};
    SaveData data;
    EXPECT_EQ(data.ToJson(), R"({"m_lastLevelPlayed":0})");
    EXPECT_EQ(QVSaver::EncryptWithIV(data.ToJson(), "brindlehoop", iv),
              "AAECAwQFBgdwmoqE8OWl1QafUBQoi81crWVrTKbjg74=");
    std::string plain;
    ASSERT_TRUE(QVSaver::TryDecrypt("AAECAwQFBgdwmoqE8OWl1QafUBQoi81crWVrTKbjg74=", "brindlehoop", plain));
    EXPECT_EQ(plain, R"({"m_lastLevelPlayed":0})");
    EXPECT_EQ(QVSaver::DEFAULT_PASSWORD, std::string("brindlehoop"));
}

TEST_F(SaveStorageTest, RoundTripsAndFreshIVs) {
    // The texts cover nothing at all, a short one, exactly two blocks, multi-byte characters and
    // many blocks.
    for (const std::string& text : std::vector<std::string>{
             "", "{}", "0123456789abcdef", "Zo\xc3\xab and \xe2\x82\xac", std::string(1000, 'x')}) {
        const std::string a = QVSaver::Encrypt(text, "pw");
        const std::string b = QVSaver::Encrypt(text, "pw");
        EXPECT_NE(a, b) << "the IV must be drawn afresh";
        // Padding adds at least one byte, so a text that fills its blocks gains a whole extra one.
        // Empty text gives 8 + 8 = 16 bytes and 24 characters; 1000 bytes give 8 + 1008 = 1016
        // bytes and 1356 characters.
        EXPECT_EQ(a.size(), 4 * ((8 + 8 * (text.size() / 8 + 1) + 2) / 3));
        std::string back;
        EXPECT_TRUE(QVSaver::TryDecrypt(a, "pw", back));
        EXPECT_EQ(back, text);
        EXPECT_TRUE(QVSaver::TryDecrypt(b, "pw", back));
        EXPECT_EQ(back, text);
    }
    // 16 bytes of JSON: 8 + 24 bytes, 44 Base64 characters.
    EXPECT_EQ(QVSaver::Encrypt("{\"m_saveLvl\":-1}", "brindlehoop").size(), 44u);

    // A default string_view has a null pointer, which is refused, whereas the empty but non-null
    // text above encrypts normally.
    EXPECT_THROW(QVSaver::Encrypt(std::string_view(), "pw"), std::invalid_argument);
    try {
        QVSaver::Encrypt("text", "");
        FAIL() << "no error for an empty password";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "password NULL");
    }
}

TEST_F(SaveStorageTest, DamagedValuesAreNotLoaded) {
    const std::string good = QVSaver::Encrypt(R"({"m_lastLevelPlayed":4})", "brindlehoop");
    std::string lastBlockBroken = good;
    // The value has 44 characters and ends in one '=', so this position lies in the last cipher
    // block. Choosing 'B' where an 'A' stands makes sure that the character really changes.
    lastBlockBroken[lastBlockBroken.size() - 3] =
        lastBlockBroken[lastBlockBroken.size() - 3] == 'A' ? 'B' : 'A';
    // Cutting 4 of the 44 characters leaves 40, which decode to 30 bytes: 22 after the IV, no
    // whole number of 8-byte blocks.
    const std::string cases[] = {
        lastBlockBroken,
        good.substr(0, 12),              // IV and no cipher text
        good.substr(0, good.size() - 4), // a block short... still valid Base64
        "not base64 at all!",
        "AAECAwQFBgc=",                                            // 8 bytes: only an IV
        QVSaver::Encrypt(R"({"m_lastLevelPlayed":4})", "another"), // another password
    };
    for (const std::string& value : cases) {
        SCOPED_TRACE(value);
        Engine::ScopedLogCapture log;
        // Filled beforehand so that a failed decryption can be seen to clear the output rather
        // than leave it alone.
        std::string plain = "stale";
        const bool ok = QVSaver::TryDecrypt(value, "brindlehoop", plain);
        if (ok) {
            // A wrong key may by chance leave valid padding; the text is then no record.
            EXPECT_FALSE(SaveData::FromJson(plain).has_value());
        } else {
            EXPECT_EQ(plain, "");
        }
        // The same value is then tried through the store, where the text must also parse as a
        // record to count as loaded.
        PlayerPrefs::SetString(QVSaver::Key(SaveData::TAG), value);
        EXPECT_FALSE(QVSaver::Load<SaveData>(SaveData::TAG).has_value());
    }
    std::string plain = "stale";
    EXPECT_FALSE(QVSaver::TryDecrypt("", "brindlehoop", plain));
    EXPECT_FALSE(QVSaver::TryDecrypt(good, "", plain));
    EXPECT_EQ(plain, "");

    // Decrypts, but is no record of this type.
    PlayerPrefs::SetString(QVSaver::Key(SaveData::TAG),
                           QVSaver::Encrypt(R"({"m_lastLevelPlayed":"x"})", "brindlehoop"));
    // The password and padding are right here, but the level is a string where a number belongs,
    // so the parsing step has to refuse it.
    Engine::ScopedLogCapture log;
    EXPECT_FALSE(QVSaver::Load<SaveData>(SaveData::TAG).has_value());
}

TEST_F(SaveStorageTest, SaveLoadKeysAndThePasswordSetting) {
    Engine::ScopedLogCapture log;
    // An empty tag is allowed and stands for the bare key qv_savedata; other tags are appended to
    // it.
    EXPECT_FALSE(QVSaver::Load<SaveData>("").has_value());
    EXPECT_TRUE(log.Contains("First load game m_data!"));

    SaveData data;
    data.m_lastLevelPlayed = 17;
    // Set by hand so that the check after Save shows the flag being cleared by the save.
    QVSaver::SetDirty(true);
    ASSERT_TRUE(QVSaver::Save(data, ""));
    EXPECT_FALSE(QVSaver::IsDirty());
    EXPECT_TRUE(PlayerPrefs::HasKey("qv_savedata"));
    EXPECT_EQ(QVSaver::Load<SaveData>("")->m_lastLevelPlayed, 17);

    LineLinksData links;
    links.m_saveLvl = 3;
    links.m_cancelCount = 2;
    QVSaver::Save(links, LineLinksData::TAG);
    EXPECT_EQ(Decrypted("qv_savedataLineLinksData"),
              R"({"m_saveLvl":3,"m_percentage":0,"m_timer":0,"m_cancelCount":2})");
    EXPECT_EQ(QVSaver::Load<LineLinksData>(LineLinksData::TAG)->m_cancelCount, 2);

    // Another password reads other saves; the old ones then do not load.
    QVSaver::SetPassword("house rules");
    EXPECT_FALSE(QVSaver::Load<LineLinksData>(LineLinksData::TAG).has_value());
    // An empty password is ignored: the record made next still decrypts with the one set before.
    QVSaver::SetPassword("");
    std::string text;
    EXPECT_TRUE(QVSaver::TryDecrypt(QVSaver::GetStringData(links), "house rules", text));
    // The capture has been open since the start of the test, so the failed load under the other
    // password is covered too. Neither password may appear in a logged line.
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find("brindlehoop"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("house rules"), std::string::npos) << line.text;
    }
}

TEST_F(SaveStorageTest, StorageObjectFirstCreationAndStarts) {
    std::unique_ptr<Engine::KeyValueStore> store = Engine::SettingsStore::OpenInMemory();
    {
        GameStart start(store);
        Engine::ScopedLogCapture log;
        UserStorage* storage = UserStorage::Instance();
        ASSERT_NE(storage, nullptr);
        EXPECT_EQ(storage->m_data.m_lastLevelPlayed, 0);
        EXPECT_EQ(storage->m_lineLinksdata.m_saveLvl, -1);
        EXPECT_EQ(Decrypted("qv_savedataSaveData"), R"({"m_lastLevelPlayed":0})");
        EXPECT_EQ(Decrypted("qv_savedataLineLinksData"),
                  R"({"m_saveLvl":-1,"m_percentage":0,"m_timer":0,"m_cancelCount":0})");
        // Creating the object stores the two records but not the counter, which is first written
        // by the tick below.
        EXPECT_FALSE(PlayerPrefs::HasKey(UserStorage::RUN_APP)); // counted when it starts
        start.rt.Tick(0.02f);
        EXPECT_EQ(storage->m_nRunApp, 1);
        EXPECT_EQ(PlayerPrefs::GetInt(UserStorage::RUN_APP), 1);
        // The static accessors must hand out the object's own records, not copies, so that changes
        // made through them reach Save.
        EXPECT_EQ(UserStorage::Data(), &storage->m_data);
        EXPECT_EQ(UserStorage::LineLinks(), &storage->m_lineLinksdata);

        storage->m_data.m_lastLevelPlayed = 6;
        SaveData::IsDirty = true;
        storage->Save();
        EXPECT_FALSE(SaveData::IsDirty);
    }
    // Kept in encrypted form on purpose: storing the record again would draw a new IV and change
    // the string, so equality shows that nothing was rewritten.
    const std::string linksBefore = store->GetString("qv_savedataLineLinksData");
    {
        // A later start loads what is there and stores nothing at creation.
        GameStart start(store);
        UserStorage* storage = UserStorage::Instance();
        EXPECT_EQ(storage->m_data.m_lastLevelPlayed, 6);
        EXPECT_EQ(PlayerPrefs::GetString("qv_savedataLineLinksData"), linksBefore);
        start.rt.Tick(0.02f);
        EXPECT_EQ(storage->m_nRunApp, 2);
    }
    {
        // A damaged record is rebuilt from its defaults and stored again at once.
        store->SetString("qv_savedataSaveData", "garbage!");
        // The damage is done while the test holds the store, before this start takes it over.
        GameStart start(store);
        Engine::ScopedLogCapture log;
        UserStorage* storage = UserStorage::Instance();
        EXPECT_EQ(storage->m_data.m_lastLevelPlayed, 0);
        EXPECT_EQ(Decrypted("qv_savedataSaveData"), R"({"m_lastLevelPlayed":0})");
        // Only the damaged record is rebuilt; the other keeps its very bytes.
        EXPECT_EQ(PlayerPrefs::GetString("qv_savedataLineLinksData"), linksBefore);
    }
}

TEST_F(SaveStorageTest, ResetDataEmptiesTheStoreAndTheCaches) {
    Engine::Runtime rt;
    UserStorage* storage = UserStorage::Instance();
    rt.Tick(0.02f);
    UserData::SetCoins(300);
    storage->m_data.m_lastLevelPlayed = 9;
    storage->SubmitLeaderboard(UserStorage::TOP_STAR, 5);
    // A lower score after a higher one must not replace it: 5 and then 3 leaves 5.
    storage->SubmitLeaderboard(UserStorage::TOP_STAR, 3);
    EXPECT_EQ(storage->GetLeaderboard(UserStorage::TOP_STAR), 5);
    // The name given to a board is the key its score is stored under, as the direct read below
    // shows. A board number that is not known reads as 0.
    storage->m_leaderboardNames[UserStorage::LEADERBOARD2] = "BEST_RUN";
    storage->SubmitLeaderboard(UserStorage::LEADERBOARD2, 8);
    EXPECT_EQ(PlayerPrefs::GetInt("BEST_RUN"), 8);
    EXPECT_EQ(storage->GetLeaderboard(42), 0);

    storage->ResetData();
    EXPECT_EQ(storage->m_data.m_lastLevelPlayed, 0);
    // Nothing may remain, not even the start counter or freshly stored default records.
    EXPECT_TRUE(PlayerPrefs::Store().Entries().empty());
    // The 300 coins were set through UserData, so reading 0 shows that its cached value went along
    // with the stored one.
    EXPECT_EQ(UserData::GetCoins(), 0);
}

TEST_F(SaveStorageTest, SoundAndMusicSwitches) {
    QVMusicSave::Init();
    EXPECT_TRUE(QVMusicSave::SoundIsOn);
    EXPECT_TRUE(QVMusicSave::MusicIsOn);
    EXPECT_FALSE(Engine::AudioListener::pause());
    QVMusicSave::ToggleSound();
    EXPECT_FALSE(QVMusicSave::SoundIsOn);
    EXPECT_FALSE(QVAudioManager::SoundIsOn()) << "Init hands the switch to the audio manager";
    EXPECT_TRUE(Engine::AudioListener::pause());
    // The fallback of 9 tells a stored 0 from a key that was never written.
    EXPECT_EQ(PlayerPrefs::GetInt(QVMusicSave::SOUND_ON, 9), 0);
    QVMusicSave::ToggleMusic();
    EXPECT_EQ(PlayerPrefs::GetInt(QVMusicSave::MUSIC_ON, 9), 0);

    // Turned on in memory alone, so that Init can be seen to take the stored values over them.
    QVMusicSave::SoundIsOn = QVMusicSave::MusicIsOn = true;
    QVMusicSave::Init(); // read back from the store
    EXPECT_FALSE(QVMusicSave::SoundIsOn);
    EXPECT_FALSE(QVMusicSave::MusicIsOn);
    EXPECT_TRUE(Engine::AudioListener::pause());
    // Toggling both back on also restores the shared switches for tests that run later in the same
    // process.
    QVMusicSave::ToggleSound();
    QVMusicSave::ToggleMusic();
    EXPECT_FALSE(Engine::AudioListener::pause());
}
