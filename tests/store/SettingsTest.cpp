#include "store/Settings.h"
#include "store/UserSettingsFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace store {
namespace {

using Key = MemorySettingsStore::Key;

std::string Stored(const SettingsStore& store, const char* section, const char* key) {
    return store.Read(section, key).value_or("(absent)");
}

TEST(Settings, DefaultsWhenNothingIsStored) {
    MemorySettingsStore empty;
    AppSettings settings;
    settings.maxLoadGraphTriples = 5;
    LoadSettings(empty, settings, "de");
    EXPECT_EQ(settings.lang, "de");
    EXPECT_EQ(settings.storeUrl, "");
    EXPECT_EQ(settings.internetSettings.userAgent, "Mozilla/4.0");
    EXPECT_EQ(settings.internetSettings.useProxy, 0);
    EXPECT_EQ(settings.internetSettings.proxyUser, "");
    EXPECT_EQ(settings.internetSettings.proxyPasswd, "");
    EXPECT_EQ(settings.internetSettings.sessionFlags, 0x04000000);
    EXPECT_FALSE(settings.internetSettings.tlsInsecure);
    EXPECT_EQ(settings.lastDefinition, "");
    EXPECT_EQ(settings.previewPages, 0);
    EXPECT_EQ(settings.maxLoadGraphTriples, 10000);

    LoadSettings(empty, settings, "");
    EXPECT_EQ(settings.lang, "en");
}

TEST(Settings, SaveWritesTheExitValuesInOrderAndAllOfThemExistAfterwards) {
    MemorySettingsStore store;
    AppSettings settings;
    LoadSettings(store, settings, "en");
    ASSERT_TRUE(SaveSettings(store, settings));
    const std::vector<Key> expected = {
        {"Settings", "lang"},
        {"Settings", "TarnStore"},
        {"Settings", "userAgent"},
        {"Settings", "useProxy"},
        {"Settings", "proxyUser"},
        {"Settings", "proxyPasswd"},
        {"Settings", "sessionFlags"},
        {"Settings", "tlsInsecure"},
        {"Settings", "maxLoadGraphTriples"},
        {"Settings", "maxReplyMegabytes"},
        {"Settings", "storeKind"},
        {"Settings", "timeoutSeconds"},
        {"Settings", "stallSeconds"},
    };
    EXPECT_EQ(store.writeOrder, expected);
    // A transfer has a deadline and a stall rule unless the user turns them off.
    EXPECT_EQ(Stored(store, "Settings", "timeoutSeconds"), "600");
    EXPECT_EQ(Stored(store, "Settings", "stallSeconds"), "60");
    EXPECT_EQ(Stored(store, "Settings", "lang"), "en");
    EXPECT_EQ(Stored(store, "Settings", "sessionFlags"), "67108864");
    EXPECT_EQ(Stored(store, "Settings", "tlsInsecure"), "0");
    EXPECT_EQ(Stored(store, "Settings", "maxLoadGraphTriples"), "10000");
    EXPECT_EQ(Stored(store, "Settings", "maxReplyMegabytes"), "1024");
    EXPECT_EQ(Stored(store, "Settings", "storeKind"), "tarndb");
}

TEST(Settings, TheStoreKindIsKeptWithTheStoreUrl) {
    MemorySettingsStore store;
    SaveStoreUrl(store, "http://h/sparql", StoreKind::SparqlEndpoint);
    AppSettings settings;
    LoadSettings(store, settings, "en");
    EXPECT_EQ(settings.storeUrl, "http://h/sparql");
    EXPECT_EQ(settings.storeKind, StoreKind::SparqlEndpoint);
    // A value this version does not know reads as the TarnDB store.
    store.Write("Settings", "storeKind", "gopher");
    LoadSettings(store, settings, "en");
    EXPECT_EQ(settings.storeKind, StoreKind::TarnStore);
}

TEST(Settings, RoundTripKeepsEveryValue) {
    MemorySettingsStore store;
    AppSettings written;
    written.lang = "fr";
    written.storeUrl = "http://store.example:8080/tarn";
    written.internetSettings = {"Orb/1.0", 1, "proxy.example:3128", "localhost;*.lan", 0x100, true};
    written.internetSettings.maxReplyMegabytes = 64;
    written.internetSettings.timeoutSeconds = 90;
    written.internetSettings.stallSeconds = 15;
    written.maxLoadGraphTriples = 50000;
    ASSERT_TRUE(SaveSettings(store, written));
    SaveLastDefinition(store, "/home/me/catalog.xml");

    AppSettings read;
    LoadSettings(store, read, "en");
    EXPECT_EQ(read.lang, "fr");
    EXPECT_EQ(read.storeUrl, written.storeUrl);
    EXPECT_EQ(read.internetSettings.userAgent, "Orb/1.0");
    EXPECT_EQ(read.internetSettings.useProxy, 1);
    EXPECT_EQ(read.internetSettings.proxyUser, "proxy.example:3128");
    EXPECT_EQ(read.internetSettings.proxyPasswd, "localhost;*.lan");
    EXPECT_EQ(read.internetSettings.sessionFlags, 0x100);
    EXPECT_TRUE(read.internetSettings.tlsInsecure);
    EXPECT_EQ(read.internetSettings.maxReplyMegabytes, 64);
    EXPECT_EQ(read.internetSettings.timeoutSeconds, 90);
    EXPECT_EQ(read.internetSettings.stallSeconds, 15);
    EXPECT_EQ(read.maxLoadGraphTriples, 50000);
    EXPECT_EQ(read.lastDefinition, "/home/me/catalog.xml");
}

TEST(Settings, UnreadableNumbersKeepTheirDefaults) {
    MemorySettingsStore store;
    store.Write("Settings", "useProxy", "yes");
    store.Write("Settings", "sessionFlags", "12abc");
    store.Write("Settings", "tlsInsecure", "maybe");
    store.Write("Settings", "PreviewPages", "3");
    AppSettings settings;
    LoadSettings(store, settings, "en");
    EXPECT_EQ(settings.internetSettings.useProxy, 0);
    EXPECT_EQ(settings.internetSettings.sessionFlags, 0x04000000);
    EXPECT_FALSE(settings.internetSettings.tlsInsecure);
    EXPECT_EQ(settings.previewPages, 3);
}

TEST(Settings, APasswordInTheStoreUrlIsNeverWritten) {
    MemorySettingsStore store;
    AppSettings settings;
    settings.storeUrl = "https://me:s3cret@store.example/tarn";
    ASSERT_TRUE(SaveSettings(store, settings));
    EXPECT_EQ(Stored(store, "Settings", "TarnStore"), "https://store.example/tarn");
    EXPECT_EQ(settings.storeUrl, "https://me:s3cret@store.example/tarn");  // kept for the run

    SaveStoreUrl(store, "http://u:pw@h/s");
    EXPECT_EQ(Stored(store, "Settings", "TarnStore"), "http://h/s");

    WriteRecentFiles(store, {"http://u:pw@h/s?graph=g", "/home/me/cat.xml"});
    EXPECT_EQ(ReadRecentFiles(store),
              (std::vector<std::string>{"http://h/s?graph=g", "/home/me/cat.xml"}));
    for (const auto& [key, value] : store.values) {
        EXPECT_EQ(value.find("s3cret"), std::string::npos) << key.second;
        EXPECT_EQ(value.find("pw"), std::string::npos) << key.second;
    }
}

TEST(Settings, RecentFilesKeepTenAndDropTheRest) {
    MemorySettingsStore store;
    std::vector<std::string> files;
    for (int i = 1; i <= 12; ++i)
        files.push_back("/f" + std::to_string(i));
    WriteRecentFiles(store, files);
    EXPECT_EQ(ReadRecentFiles(store).size(), 10u);
    EXPECT_EQ(Stored(store, "Recent File List", "File10"), "/f10");
    WriteRecentFiles(store, {"/only"});
    EXPECT_EQ(ReadRecentFiles(store), std::vector<std::string>{"/only"});
    EXPECT_FALSE(store.Read("Recent File List", "File2"));
}

class IniSettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() /
                ("orb-settings-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
        m_path = m_dir / "Orb.conf";
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    std::filesystem::path m_dir;
    std::filesystem::path m_path;
};

TEST_F(IniSettingsStoreTest, RoundTripThroughTheFile) {
    {
        IniSettingsStore store(m_path);
        AppSettings settings;
        LoadSettings(store, settings, "nl");
        settings.storeUrl = "http://u:pw@h/s";
        settings.internetSettings.userAgent = "line1\nline2 \\ back";
        ASSERT_TRUE(SaveSettings(store, settings));
        WriteRecentFiles(store, {"/a b/c.xml"});
        ASSERT_TRUE(store.Sync());
    }
    IniSettingsStore reread(m_path);
    AppSettings settings;
    LoadSettings(reread, settings, "en");
    EXPECT_EQ(settings.lang, "nl");
    EXPECT_EQ(settings.storeUrl, "http://h/s");
    EXPECT_EQ(settings.internetSettings.userAgent, "line1\nline2 \\ back");
    EXPECT_EQ(ReadRecentFiles(reread), std::vector<std::string>{"/a b/c.xml"});

    std::ifstream in(m_path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("[Settings]\n"), std::string::npos);
    EXPECT_NE(text.find("[Recent File List]\nFile1=/a b/c.xml\n"), std::string::npos);
    EXPECT_EQ(text.find("pw"), std::string::npos);
}

// A file written before storeKind, maxReplyMegabytes, timeoutSeconds and stallSeconds
// existed: what it holds is read, the rest takes its default, and saving it
// again adds the new keys without losing the old ones.
TEST_F(IniSettingsStoreTest, AnOlderFileKeepsWorking) {
    std::ofstream(m_path) << "[Settings]\nlang=fr\nTarnStore=http://h:8080/tarn\n"
                             "userAgent=Mozilla/4.0\nuseProxy=0\nproxyUser=\nproxyPasswd=\n"
                             "sessionFlags=67108864\n[Recent File List]\nFile1=/c.xml\n";
    {
        IniSettingsStore store(m_path);
        AppSettings settings;
        LoadSettings(store, settings, "en");
        EXPECT_EQ(settings.lang, "fr");
        EXPECT_EQ(settings.storeUrl, "http://h:8080/tarn");
        EXPECT_EQ(settings.storeKind, StoreKind::TarnStore);
        EXPECT_EQ(settings.internetSettings.maxReplyMegabytes, 1024);
        EXPECT_EQ(settings.internetSettings.timeoutSeconds, 600);
        EXPECT_EQ(settings.internetSettings.stallSeconds, 60);
        EXPECT_EQ(settings.maxLoadGraphTriples, 10000);
        settings.internetSettings.timeoutSeconds = 30;
        ASSERT_TRUE(SaveSettings(store, settings));
    }
    IniSettingsStore reread(m_path);
    AppSettings settings;
    LoadSettings(reread, settings, "en");
    EXPECT_EQ(settings.storeUrl, "http://h:8080/tarn");
    EXPECT_EQ(settings.internetSettings.timeoutSeconds, 30);
    EXPECT_EQ(ReadRecentFiles(reread), std::vector<std::string>{"/c.xml"});
}

TEST_F(IniSettingsStoreTest, MissingFileIsEmptyAndAnUnwritablePlaceFailsToSync) {
    IniSettingsStore store(m_path);
    EXPECT_FALSE(store.Read("Settings", "lang"));
    store.Write("Settings", "lang", "en");
    ASSERT_TRUE(store.Sync());

    IniSettingsStore unwritable(m_dir / "no-such-dir" / "Orb.conf");
    unwritable.Write("Settings", "lang", "en");
    EXPECT_FALSE(unwritable.Sync());
}

TEST(UserSettingsFile, WhereTheWindowKeepsIt) {
    const struct {
        const char* configHome;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/cfg", "/home/me", "/cfg/TarnDB/Orb.ini"},
        {nullptr, "/home/me", "/home/me/.config/TarnDB/Orb.ini"},
        {"relative/cfg", "/home/me", "/home/me/.config/TarnDB/Orb.ini"},
        {nullptr, nullptr, ""},
    };
    const auto keep = [](const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    const std::optional<std::string> configHome = keep("XDG_CONFIG_HOME"), home = keep("HOME");
    const auto set = [](const char* name, const char* value) {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    };
    for (const auto& c : cases) {
        set("XDG_CONFIG_HOME", c.configHome);
        set("HOME", c.home);
        EXPECT_EQ(UserSettingsFile().string(), c.expected);
    }
    set("XDG_CONFIG_HOME", configHome ? configHome->c_str() : nullptr);
    set("HOME", home ? home->c_str() : nullptr);
}

TEST(DefaultUiLanguage, FromTheLocaleEnvironment) {
    const struct {
        const char* language;
        const char* lang;
        const char* expected;
    } cases[] = {
        {"", "de_CH.UTF-8", "de"}, {"fr:en", "de_DE", "fr"}, {"", "C", "en"},
        {"", "POSIX", "en"},       {"", "", "en"},           {"", "pt_BR@euro", "pt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + "|" + c.lang);
        ::setenv("LANGUAGE", c.language, 1);
        ::unsetenv("LC_ALL");
        ::unsetenv("LC_MESSAGES");
        ::setenv("LANG", c.lang, 1);
        EXPECT_EQ(DefaultUiLanguage(), c.expected);
    }
    ::unsetenv("LANGUAGE");
    ::unsetenv("LANG");
}

}  // namespace
}  // namespace store
