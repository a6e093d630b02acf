/*
 * Runs the INI settings store against real files in a temporary folder. A value is addressed by
 * application, section and key, and most tests save through one store and read through a new one,
 * so the answer must come from disk. Other tests lay down damaged, leftover or unreadable files
 * first. They fix a two-sided rule: reading falls back to the caller's default, while a save that
 * cannot be done throws RuntimeError and leaves the earlier values in place.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/runtime_error.h"
#include "platform/ini_settings_store.h"
#include "shell/settings_keys.h"
#include "support/temp_dir.h"

namespace vlrs {
namespace {

using testing::ModeOf;
using testing::ReadAll;
using testing::WriteAll;

class IniSettingsStoreTest : public ::testing::Test {
 protected:
  // The fixture does not create this folder. The store has to make it on the first save, and tests
  // that write the file themselves create it first.
  std::filesystem::path dir() const { return tmp_.path() / "vlrs-excel"; }
  std::filesystem::path file() const { return dir() / "settings.ini"; }
  testing::TempDir tmp_;
};

// Section and key are views, so they must refer to constants that outlive the entry; the value is
// owned.
struct Setting {
  std::string_view section;
  std::string_view key;
  std::string value;
};

const std::vector<Setting>& EveryKey() {
  // Built once and shared by the tests. Several values are awkward on purpose: a backslash,
  // trailing "=" signs, a CR LF, and blanks at both ends.
  static const std::vector<Setting> kAll = {
      {kSectionStartup, kKeyModes, std::string(kBuiltInModes)},
      {kSectionProxySettings, kKeyProxyType, "3"},
      {kSectionProxySettings, kKeyProxyName, "proxy.example.net"},
      {kSectionProxySettings, kKeyProxyPort, "3128"},
      {kSectionProxySettings, kKeyProxyUserName, "DOMAIN\\jane"},
      {kSectionProxySettings, kKeyProxyUserPWD, "enc1:AAAA+/=="},
      {kSectionGrouping, kKeyHeader, "Dear #B#,\r\nyour orders:"},
      {kSectionGrouping, kKeyFooter, "  Thanks = regards  "},
  };
  return kAll;
}

TEST_F(IniSettingsStoreTest, EveryKeyOfTheProductSurvivesARestart) {
  {
    // The inner scope destroys the writing store, so the reopened one cannot lean on values held
    // in memory.
    IniSettingsStore store(dir());
    for (const auto& s : EveryKey()) store.save(kSettingsApp, s.section, s.key, s.value);
  }
  IniSettingsStore reopened(dir());
  for (const auto& s : EveryKey()) {
    // "(absent)" is not among the stored values, so a lost key cannot pass as a match.
    EXPECT_EQ(reopened.read(kSettingsApp, s.section, s.key, "(absent)"), s.value) << s.key;
  }
  const std::string text = ReadAll(file());
  // Fixes the form on disk: application and section are joined by a slash inside the brackets.
  // Changing it would orphan files already written.
  EXPECT_NE(text.find("[DOZ_IzazureduruExcel/STARTUP]"), std::string::npos) << text;
  EXPECT_NE(text.find("[DOZ_IzazureduruExcel/ProxySettings]"), std::string::npos);
  EXPECT_NE(text.find("[DOZ_IzazureduruExcel/Grouping]"), std::string::npos);
}

TEST_F(IniSettingsStoreTest, SpecialCharactersSurvive) {
  // Each value collides with some part of the INI syntax: the separator, line ends, a trailing
  // backslash, trimmed blanks, section headers or comment signs. The backslash followed by "n"
  // must come back as two characters and not as a line break.
  const std::vector<std::string> values = {
      "a=b=c",
      "two\nlines",
      "\r\n",
      "C:\\dir\\",
      " lead",
      "trail ",
      "   ",
      "\tx\t",
      "[Section]",
      "x/y",
      ";semi",
      "#hash",
      "caf\xC3\xA9 \xE4\xB8\xAD",
      "\\n is not a line break",
      "",
  };
  IniSettingsStore store(dir());
  for (std::size_t i = 0; i < values.size(); ++i) {
    // The names are awkward too: brackets and a slash in the section, and keys "key = 0" to "key =
    // 14" that contain the separator.
    store.save(kSettingsApp, "Odd [section/name]", "key = " + std::to_string(i), values[i]);
  }
  IniSettingsStore reopened(dir());
  for (std::size_t i = 0; i < values.size(); ++i) {
    // An empty stored value is a value, not an absent key.
    EXPECT_EQ(reopened.read(kSettingsApp, "Odd [section/name]", "key = " + std::to_string(i), "(absent)"),
              values[i])
        << i;
  }
}

TEST_F(IniSettingsStoreTest, AbsentKeysAndAMissingFileReadAsDefaults) {
  IniSettingsStore store(dir());
  EXPECT_EQ(store.read(kSettingsApp, kSectionProxySettings, kKeyProxyName, "dflt"), "dflt");
  EXPECT_FALSE(std::filesystem::exists(dir()));  // reading creates nothing
  store.save(kSettingsApp, kSectionGrouping, kKeyHeader, "h");
  // Now the file exists, so this covers a missing key in a present section.
  EXPECT_EQ(store.read(kSettingsApp, kSectionGrouping, kKeyFooter, "dflt"), "dflt");
  // Same section and key under another application: the application name is part of the lookup.
  EXPECT_EQ(store.read("OtherApp", kSectionGrouping, kKeyHeader, "dflt"), "dflt");
}

TEST_F(IniSettingsStoreTest, TheFileIsTheUsersAlone) {
  IniSettingsStore store(dir());
  store.save(kSettingsApp, kSectionGrouping, kKeyHeader, "h");
  // The file can hold the proxy user name and password, so group and others get no access to the
  // folder or the file.
  EXPECT_EQ(ModeOf(dir()), 0700u);
  EXPECT_EQ(ModeOf(file()), 0600u);
  // Only settings.ini is left in the folder.
  int entries = 0;
  // A save goes through a temporary file in this folder; a count of 1 shows that it is gone
  // afterwards.
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST_F(IniSettingsStoreTest, ALeftoverTemporaryFileLosesNothing) {
  {
    IniSettingsStore store(dir());
    for (const auto& s : EveryKey()) store.save(kSettingsApp, s.section, s.key, s.value);
  }
  // A save killed after writing its temporary file and before the rename.
  WriteAll(dir() / "settings.ini.tmp-Ab12Cd", "[DOZ_IzazureduruExcel/STARTUP]\nMODES=half writ");
  // The leftover holds a cut-off modes list. Reading must take settings.ini alone, or MODES would
  // come back as "half writ".
  IniSettingsStore reopened(dir());
  for (const auto& s : EveryKey())
    EXPECT_EQ(reopened.read(kSettingsApp, s.section, s.key, "(absent)"), s.value);
  // The leftover must not block a later save either, and that save has to keep the other sections,
  // as the modes check below confirms.
  reopened.save(kSettingsApp, kSectionGrouping, kKeyHeader, "new");
  IniSettingsStore third(dir());
  EXPECT_EQ(third.read(kSettingsApp, kSectionGrouping, kKeyHeader, ""), "new");
  EXPECT_EQ(third.read(kSettingsApp, kSectionStartup, kKeyModes, ""), kBuiltInModes);
}

TEST_F(IniSettingsStoreTest, ACorruptFileReadsAsDefaults) {
  std::filesystem::create_directories(dir());
  std::string garbage = "\x00\xFF\xFE garbage [[[ \\ = \n\x01\x02";
  garbage += std::string(1, '\0') + "]]]\\\n=novalue\n[noslash]\nk=v\n";
  WriteAll(file(), garbage);
  IniSettingsStore store(dir());
  EXPECT_EQ(store.read(kSettingsApp, kSectionStartup, kKeyModes, "dflt"), "dflt");
  // A header without a slash names no application and section pair, so its keys cannot be reached,
  // not even with an empty section name.
  EXPECT_EQ(store.read("noslash", "", "k", "dflt"), "dflt");
  // Saving over it keeps working.
  store.save(kSettingsApp, kSectionStartup, kKeyModes, "m");
  // A new store reads the file again, so this proves that the save replaced the damaged content
  // with something readable.
  EXPECT_EQ(IniSettingsStore(dir()).read(kSettingsApp, kSectionStartup, kKeyModes, ""), "m");
}

TEST_F(IniSettingsStoreTest, ADamagedLineIsSkippedAndTheRestReads) {
  std::filesystem::create_directories(dir());
  // Good lines stand between bad ones: a key before any section, an unknown escape, a line without
  // "=", and an empty key. Each bad line costs only itself.
  WriteAll(file(),
           "; written by hand\n"
           "orphan=outside any section\n"
           "[DOZ_IzazureduruExcel/ProxySettings]\n"
           "ProxyName=good.example.net\n"
           "ProxyUserName=broken\\q escape\n"
           "no equals sign here\n"
           "  ProxyPort = 8080  \r\n"
           "=empty key\n");
  IniSettingsStore store(dir());
  EXPECT_EQ(store.read(kSettingsApp, kSectionProxySettings, kKeyProxyName, ""), "good.example.net");
  // Blanks around the key and the value are dropped, and so is the CR before the line end, so "
  // ProxyPort = 8080  " reads as "8080".
  EXPECT_EQ(store.read(kSettingsApp, kSectionProxySettings, kKeyProxyPort, ""), "8080");
  // A value with an unknown escape counts as absent; the caller gets the default and not a
  // half-decoded string.
  EXPECT_EQ(store.read(kSettingsApp, kSectionProxySettings, kKeyProxyUserName, "dflt"), "dflt");
}

TEST_F(IniSettingsStoreTest, AnUnreadableFileReadsAsDefaults) {
  // File permissions do not stop root, so the refusal this test needs would not happen.
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  {
    IniSettingsStore store(dir());
    store.save(kSettingsApp, kSectionGrouping, kKeyHeader, "h");
  }
  std::filesystem::permissions(file(), std::filesystem::perms::none);
  IniSettingsStore store(dir());
  EXPECT_EQ(store.read(kSettingsApp, kSectionGrouping, kKeyHeader, "dflt"), "dflt");
  // Saving must not replace a file it could not read: that would lose the values in it.
  EXPECT_THROW(store.save(kSettingsApp, kSectionGrouping, kKeyFooter, "f"), RuntimeError);
  // Access is restored so that the last check can read the file and find the old value still
  // there.
  std::filesystem::permissions(file(),
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(IniSettingsStore(dir()).read(kSettingsApp, kSectionGrouping, kKeyHeader, ""), "h");
}

TEST_F(IniSettingsStoreTest, AFailedSaveReportsAndKeepsThePreviousFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes every folder";
  IniSettingsStore store(dir());
  store.save(kSettingsApp, kSectionGrouping, kKeyHeader, "kept");
  // Without write permission no file can be created or renamed in the folder, although
  // settings.ini itself can still be read.
  std::filesystem::permissions(dir(),
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  // A try block is used because the description is checked as well: it must name the file the user
  // has to look at.
  try {
    store.save(kSettingsApp, kSectionGrouping, kKeyHeader, "lost");
    ADD_FAILURE() << "saved into a read-only folder";
  } catch (const RuntimeError& e) {
    EXPECT_NE(e.description().find("settings.ini"), std::string::npos) << e.description();
  }
  // Write access is put back, as files in the folder could not be removed without it.
  std::filesystem::permissions(dir(), std::filesystem::perms::owner_all);
  EXPECT_EQ(IniSettingsStore(dir()).read(kSettingsApp, kSectionGrouping, kKeyHeader, ""), "kept");
}

TEST_F(IniSettingsStoreTest, AFolderThatCannotBeMadeIsReported) {
  // A plain file stands where a parent folder is needed, so creating the folder fails for root too
  // and no skip is needed.
  WriteAll(tmp_.path() / "plain-file", "x");
  IniSettingsStore store(tmp_.path() / "plain-file" / "vlrs-excel");
  // Reading does not need the folder and still gives the default; only saving reports the problem.
  EXPECT_EQ(store.read(kSettingsApp, kSectionGrouping, kKeyHeader, "dflt"), "dflt");
  try {
    store.save(kSettingsApp, kSectionGrouping, kKeyHeader, "h");
    ADD_FAILURE() << "saved below a plain file";
  } catch (const RuntimeError& e) {
    EXPECT_NE(e.description().find("vlrs-excel"), std::string::npos) << e.description();
  }
}

TEST_F(IniSettingsStoreTest, TwoStoresOnOneFileKeepEachOthersValues) {
  IniSettingsStore a(dir());
  IniSettingsStore b(dir());
  a.save(kSettingsApp, kSectionGrouping, kKeyHeader, "from a");
  EXPECT_EQ(b.read(kSettingsApp, kSectionGrouping, kKeyHeader, ""), "from a");
  b.save(kSettingsApp, kSectionGrouping, kKeyFooter, "from b");
  EXPECT_EQ(a.read(kSettingsApp, kSectionGrouping, kKeyFooter, ""), "from b");
  // b has added the footer since a's first save. a must take in the file's current content before
  // writing, or it would drop that footer.
  a.save(kSettingsApp, kSectionGrouping, kKeyHeader, "a again");
  IniSettingsStore c(dir());
  EXPECT_EQ(c.read(kSettingsApp, kSectionGrouping, kKeyHeader, ""), "a again");
  EXPECT_EQ(c.read(kSettingsApp, kSectionGrouping, kKeyFooter, ""), "from b");
}

TEST_F(IniSettingsStoreTest, FirstStartSeedsTheBuiltInModesAndALaterStartKeepsTheStoredList) {
  {
    IniSettingsStore store(dir());
    // With no list stored yet, seeding writes the built-in one.
    SeedModesList(store);
    EXPECT_EQ(store.read(kSettingsApp, kSectionStartup, kKeyModes, ""), kBuiltInModes);
    // "Get Mode Submissions" stores the gateway's list.
    store.save(kSettingsApp, kSectionStartup, kKeyModes, "L-Microsoft Excel,Z-Gateway only");
  }
  IniSettingsStore later(dir());
  // Seeding again must leave a stored list alone, or every start would undo the list fetched from
  // the gateway.
  SeedModesList(later);
  EXPECT_EQ(later.read(kSettingsApp, kSectionStartup, kKeyModes, ""), "L-Microsoft Excel,Z-Gateway only");
}

TEST_F(IniSettingsStoreTest, NumericSettingsReadThroughTheFile) {
  IniSettingsStore store(dir());
  store.save(kSettingsApp, kSectionProxySettings, kKeyProxyPort, "8080abc");
  store.save(kSettingsApp, kSectionProxySettings, kKeyProxyType, "");
  IniSettingsStore reopened(dir());
  // Only the leading digits count, so "8080abc" gives 8080. The stored empty text below gives 0
  // and no error.
  EXPECT_EQ(ReadNumericSetting(reopened, kSettingsApp, kSectionProxySettings, kKeyProxyPort), 8080);
  EXPECT_EQ(ReadNumericSetting(reopened, kSettingsApp, kSectionProxySettings, kKeyProxyType), 0);
}

}  // namespace
}  // namespace vlrs
