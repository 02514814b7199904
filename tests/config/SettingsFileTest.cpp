// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConfigTestSupport.h"
#include "config/IniFileAccess.h"
#include "config/SettingsFile.h"
#include "support/CaseNames.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace tevrix {
namespace {

using testing::FixturePath;
using testing::ReadWholeFile;
using testing::StationBytes;
using testing::WriteWholeFile;

// Every test works on a config file at Root() plus kConfigFileName, which does not exist until a
// test writes it.
class SettingsFileTest : public testing::ConfigFolderTest {
protected:
    std::string ConfigPath() const { return Root() + kConfigFileName; }

    void WriteConfig(const std::string& text) const {
        // The UTF-8 literals of the tests are turned into the station's bytes with StationBytes
        // before writing; only the UTF-8 test below writes its bytes as they are.
        WriteWholeFile(ConfigPath(), StationBytes(text));
    }

    void CopyFixture(const std::string& name) const {
        // copy_file fails when the target exists, so each test copies at most one fixture into its
        // fresh folder.
        std::filesystem::copy_file(FixturePath(name), ConfigPath());
    }

    // Every setting away from its default, with texts that test the file's
    // rules (Cyrillic, blanks at the ends, quotes, '=').
    static Settings ChangedSettings() {
        Settings s;
        s.RemoteHost = "учитель.школа";
        s.RemotePort = 6006;
        // A trailing blank, and a leading one in the next field, check that saving and loading
        // keep blanks at the ends of paths.
        s.InitialDirOpenTest = "/home/ученик/тесты ";
        s.DirForResult = " /srv/результаты";
        s.IsSaveResult = false;
        s.IsSaveProtectionResult = true;
        s.IsSendResult = true;
        s.IsShowUserResult = false;
        s.IsShowDetailReport = false;
        s.IsSaveConfig = true;
        s.IsAutoGetTestFromStart = true;
        s.ColorCorrect = 0x00FF00;
        // A negative colour checks that signed values survive the file.
        s.ColorError = -1;
        for (size_t i = 0; i < s.ColorCollation.size(); ++i)
            s.ColorCollation[i] = static_cast<TColor>(i * 1000);
        s.TitleUserName = "Ф.И.О.:";
        s.TitleUserGroup = "Класс:";
        // Quotes, an '=' in the value and empty strings check that values are written and read
        // back verbatim.
        s.DefaultUserName = "\"Фамилия\"";
        s.DefaultUserGroup = "";
        s.UserNameExpression = "^a=b$";
        s.UserGroupExpression = "";
        s.UserNameExample = "'Петров Пётр'";
        s.UserGroupExample = "11 Б";
        s.IsSaveLastUser = false;
        s.IsUseSound = false;
        s.IsUseDefaultSound = false;
        s.SoundFileName = "конец.wav";
        s.SoundFileDir = "/usr/share/sounds/";
        s.IsUseWindowSettings = true;
        return s;
    }
};

// SetDefaultSettings resets every field, the run-only ResultFileName and ProtectionResultPrefix
// included, and gives the same result as a default-built Settings.
TEST_F(SettingsFileTest, DefaultsAreTheBuiltInValues) {
    Settings settings = ChangedSettings();
    settings.ResultFileName = "другой.txt";
    settings.ProtectionResultPrefix = "p_";
    SetDefaultSettings(settings);
    EXPECT_EQ(settings, Settings{});
    EXPECT_EQ(settings.RemoteHost, "127.0.0.1");
    EXPECT_EQ(settings.RemotePort, 5005);
    EXPECT_EQ(settings.ResultFileName, "TevrixStudent_Result.txt");
    EXPECT_EQ(settings.ProtectionResultPrefix, "");
    // Colours are packed red | green << 8 | blue << 16, so 220, 245, 216 give 220 + 62720 +
    // 14155776 = 14218716.
    EXPECT_EQ(settings.ColorCorrect, 220 | 245 << 8 | 216 << 16);
    EXPECT_EQ(settings.ColorError, 255 | 230 << 8 | 204 << 16);
    EXPECT_EQ(settings.ColorCollation[0], 245 | 216 << 8 | 239 << 16);
    EXPECT_EQ(settings.ColorCollation[9], 238 | 216 << 8 | 245 << 16);
    // The file written from the defaults lists every file setting in its
    // section and order with its default.
    ASSERT_TRUE(SaveSettings(settings, ConfigPath()).Ok());
    // The saved bytes are compared with a stored fixture, so any change of section, order,
    // spelling or line end shows here.
    EXPECT_EQ(ReadWholeFile(ConfigPath()), ReadWholeFile(FixturePath("defaults_saved.txt")));
}

// A missing file is no error: the load succeeds without a message, leaves every setting as it was,
// and creates nothing.
TEST_F(SettingsFileTest, WithoutAFileNothingChangesAndNothingIsWritten) {
    Settings settings = ChangedSettings();
    const Outcome outcome = LoadSettings(settings, ConfigPath());
    EXPECT_TRUE(outcome.Ok());
    EXPECT_TRUE(!outcome.Message());
    EXPECT_EQ(settings, ChangedSettings());
    EXPECT_FALSE(std::filesystem::exists(ConfigPath()));
}

TEST_F(SettingsFileTest, HexadecimalPortIsReadAndTheRestKeepsDefaults) {
    CopyFixture("net_hex_port.txt");
    Settings settings;
    ASSERT_TRUE(LoadSettings(settings, ConfigPath()).Ok());
    Settings expected;
    // Only the port comes from the file; every other field keeps its default.
    expected.RemotePort = 8000;
    EXPECT_EQ(settings, expected);
}

// A port that does not parse is skipped silently and the default stays.
TEST_F(SettingsFileTest, APortThatIsNoNumberKeepsTheDefaultWithoutAMessage) {
    CopyFixture("net_port_abc.txt");
    Settings settings;
    const Outcome outcome = LoadSettings(settings, ConfigPath());
    EXPECT_TRUE(outcome.Ok());
    EXPECT_TRUE(!outcome.Message());
    EXPECT_EQ(settings.RemotePort, 5005);
}

// One file text and the three values expected after loading it over the defaults.
struct ValueCase {
    std::string Name;
    std::string File;
    bool IsSaveResult;
    int32_t RemotePort;
    std::string RemoteHost;
};

void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << c.Name;
}

class SettingsValueTest : public SettingsFileTest,
                          public ::testing::WithParamInterface<ValueCase> {};

TEST_P(SettingsValueTest, ReadsEachTypeByItsRule) {
    const ValueCase& c = GetParam();
    WriteConfig(c.File);
    Settings settings;
    ASSERT_TRUE(LoadSettings(settings, ConfigPath()).Ok());
    EXPECT_EQ(settings.IsSaveResult, c.IsSaveResult);
    EXPECT_EQ(settings.RemotePort, c.RemotePort);
    EXPECT_EQ(settings.RemoteHost, c.RemoteHost);
}

// Rules shown by the cases: an empty value empties only the string setting while the bool and the
// port keep their defaults; "0" and "$0" are false, any other number is true, and a word such as
// "false" is ignored; keys count only in their own section; section and key names ignore case,
// "$10" is hex 16, and " srv " is trimmed to "srv"; -1 is kept as it is; a line without '='
// changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsValueTest,
    ::testing::Values(
        ValueCase{"EmptyValuesEmptyOnlyStrings",
                  "[Save]\nIsSaveResult=\n[Net]\nRemotePort=\nRemoteHost=\n", true, 5005, ""},
        ValueCase{"BoolZeroIsFalse", "[Save]\nIsSaveResult=0\n", false, 5005, "127.0.0.1"},
        ValueCase{"BoolHexZeroIsFalse", "[Save]\nIsSaveResult=$0\n", false, 5005, "127.0.0.1"},
        ValueCase{"AnyOtherNumberIsTrue", "[Save]\nIsSaveResult=-3\n", true, 5005, "127.0.0.1"},
        ValueCase{"BoolWordKeepsValue", "[Save]\nIsSaveResult=false\n", true, 5005, "127.0.0.1"},
        ValueCase{"KeysOfOtherSectionsDoNotCount",
                  "[Net]\nIsSaveResult=0\n[Save]\nRemotePort=1\nRemoteHost=x\n", true, 5005,
                  "127.0.0.1"},
        ValueCase{"NamesIgnoreCase", "[NET]\nremoteport=$10\nREMOTEHOST= srv \n", true, 16, "srv"},
        ValueCase{"NegativeDecimal", "[Net]\nRemotePort=-1\n", true, -1, "127.0.0.1"},
        ValueCase{"KeyWithoutEqualsKeepsValue", "[Net]\nRemoteHost\n", true, 5005, "127.0.0.1"}),
    testing::CaseName);

// Loading sets only the keys the file holds: ColorCollation10 is entry 9, so the key numbers start
// at 1, and 0x10 is read as hex 16; DirForResult and ResultFileName are not in the file and keep
// the values they had, not the defaults.
TEST_F(SettingsFileTest, LoadingNowRestoresFileKeysAndKeepsTheOthers) {
    WriteConfig("[Net]\nRemoteHost=сервер\n[Colors]\nColorCollation10=0x10\n");
    Settings settings;
    settings.RemoteHost = "changed in the dialog";
    settings.DirForResult = "/changed/too";
    settings.ColorCollation[9] = 1;
    settings.ResultFileName = "журнал.txt";
    ASSERT_TRUE(LoadSettings(settings, ConfigPath()).Ok());
    EXPECT_EQ(settings.RemoteHost, "сервер");
    EXPECT_EQ(settings.ColorCollation[9], 16);
    EXPECT_EQ(settings.DirForResult, "/changed/too");
    EXPECT_EQ(settings.ResultFileName, "журнал.txt");
}

TEST_F(SettingsFileTest, RunOnlySettingsNeverTouchTheFile) {
    // These keys are ignored in any section: the file never sets the run-only settings.
    WriteConfig("[Save]\nResultFileName=из файла.txt\nProtectionResultPrefix=pre\n"
                "[Dir]\nResultFileName=из файла.txt\n");
    Settings settings;
    ASSERT_TRUE(LoadSettings(settings, ConfigPath()).Ok());
    EXPECT_EQ(settings.ResultFileName, "TevrixStudent_Result.txt");
    EXPECT_EQ(settings.ProtectionResultPrefix, "");

    // Removed so the save writes a new file, not one that keeps the old file's lines, which here
    // mention ResultFileName.
    std::filesystem::remove(ConfigPath());
    settings.ResultFileName = "другой.txt";
    settings.ProtectionResultPrefix = "pre_";
    ASSERT_TRUE(SaveSettings(settings, ConfigPath()).Ok());
    const std::string bytes = ReadWholeFile(ConfigPath());
    EXPECT_EQ(bytes.find("ResultFileName"), std::string::npos);
    EXPECT_EQ(bytes.find("ProtectionResultPrefix"), std::string::npos);
    // A restart begins with the defaults again.
    Settings restarted;
    SetDefaultSettings(restarted);
    ASSERT_TRUE(LoadSettings(restarted, ConfigPath()).Ok());
    EXPECT_EQ(restarted.ResultFileName, "TevrixStudent_Result.txt");
}

// Every file setting comes back equal after a save and a load, and a second save over the result
// writes identical bytes.
TEST_F(SettingsFileTest, EverySettingOfTheFileRoundTrips) {
    ASSERT_TRUE(SaveSettings(ChangedSettings(), ConfigPath()).Ok());
    Settings loaded;
    ASSERT_TRUE(LoadSettings(loaded, ConfigPath()).Ok());
    EXPECT_EQ(loaded, ChangedSettings());
    // Saving again over the file changes no byte.
    const std::string first = ReadWholeFile(ConfigPath());
    ASSERT_TRUE(SaveSettings(loaded, ConfigPath()).Ok());
    EXPECT_EQ(ReadWholeFile(ConfigPath()), first);
}

TEST_F(SettingsFileTest, SavingIntoAFileKeepsItsOtherLinesInPlace) {
    // The loaded values come from the fixture; after changing RemoteHost and saving, the whole
    // file must match a second fixture byte for byte, so lines the program does not know keep
    // their places.
    CopyFixture("foreign_lines.txt");
    Settings settings;
    ASSERT_TRUE(LoadSettings(settings, ConfigPath()).Ok());
    EXPECT_FALSE(settings.IsSaveResult);
    EXPECT_TRUE(settings.IsSaveConfig);
    EXPECT_EQ(settings.RemoteHost, "сервер.школа");
    EXPECT_EQ(settings.RemotePort, 8000);
    EXPECT_EQ(settings.ColorCorrect, 255);
    settings.RemoteHost = "192.168.1.10";
    ASSERT_TRUE(SaveSettings(settings, ConfigPath()).Ok());
    EXPECT_EQ(ReadWholeFile(ConfigPath()), ReadWholeFile(FixturePath("foreign_lines_saved.txt")));
}

// An administrator saved the file as UTF-8 with the Cyrillic patterns: the
// pupil's name still passes them, and saving keeps the file UTF-8.
TEST_F(SettingsFileTest, AFileSavedAsUtf8KeepsItsCyrillicPatterns) {
    // A byte order mark and CRLF line ends, written verbatim rather than through StationBytes.
    const std::string text = "\xEF\xBB\xBF[DefaultUser]\r\n"
                             "UserNameExpression=^[А-Я]{1}[а-я]{1,} [А-Я]{1}[а-я]{1,}$\r\n"
                             "DefaultUserName=Фамилия Имя\r\n";
    WriteWholeFile(ConfigPath(), text);
    Settings settings;
    // Cleared first so the equality below can only hold if the load set the pattern.
    settings.UserNameExpression.clear();
    ASSERT_TRUE(LoadSettings(settings, ConfigPath()).Ok());
    EXPECT_EQ(settings.UserNameExpression, "^[А-Я]{1}[а-я]{1,} [А-Я]{1}[а-я]{1,}$");
    EXPECT_EQ(settings.DefaultUserName, "Фамилия Имя");
    settings.UserNameExample = "Петров Пётр";
    ASSERT_TRUE(SaveSettings(settings, ConfigPath()).Ok());
    const std::string saved = testing::ReadWholeFile(ConfigPath());
    // rfind(text, 0) == 0 means the saved file begins with exactly the original bytes, mark and
    // CRLF included; the new key follows in UTF-8 with CRLF.
    EXPECT_EQ(saved.rfind(text, 0), 0u);
    EXPECT_NE(saved.find("UserNameExample=Петров Пётр\r\n"), std::string::npos);
}

// Load fails with its message and leaves the settings untouched; save then fails too, and the
// folder is still there.
TEST_F(SettingsFileTest, AFileThatCannotBeReadFailsToLoadAndIsNotOverwritten) {
    // A folder where the file should be cannot be read.
    std::filesystem::create_directory(ConfigPath());
    Settings settings = ChangedSettings();
    const Outcome load = LoadSettings(settings, ConfigPath());
    EXPECT_FALSE(load.Ok());
    EXPECT_EQ(load.MessageText(), "Ошибка при загрузке параметров программы!");
    EXPECT_EQ(settings, ChangedSettings());
    const Outcome save = SaveSettings(settings, ConfigPath());
    EXPECT_FALSE(save.Ok());
    EXPECT_EQ(save.MessageText(), "Ошибка при сохранении параметров программы!");
    EXPECT_TRUE(std::filesystem::is_directory(ConfigPath()));
}

TEST_F(SettingsFileTest, AnOversizedFileIsRefusedAndKept) {
    // One byte beyond the limit, since the text before the padding is added to kMaxIniFileSize.
    const std::string huge = "[Net]\r\nRemotePort=1\r\n" + std::string(kMaxIniFileSize, ';');
    WriteWholeFile(ConfigPath(), huge);
    Settings settings;
    EXPECT_EQ(LoadSettings(settings, ConfigPath()).MessageText(), kMsgLoadSettingsError);
    // The port stays at its default although the file's first lines set it, so the size is checked
    // before anything is parsed; saving is refused and the file keeps every byte.
    EXPECT_EQ(settings.RemotePort, 5005);
    EXPECT_EQ(SaveSettings(settings, ConfigPath()).MessageText(), kMsgSaveSettingsError);
    EXPECT_EQ(ReadWholeFile(ConfigPath()), huge);
}

TEST_F(SettingsFileTest, AFailedSaveLeavesTheOldFileWhole) {
    WriteConfig("; keep\n[Net]\nRemoteHost=old\n");
    const std::string before = ReadWholeFile(ConfigPath());
    Settings settings;
    settings.RemoteHost = "new";
    // A value the file cannot hold stops the save before anything is written.
    settings.SoundFileDir = "/home/学生/";
    const Outcome outcome = SaveSettings(settings, ConfigPath());
    EXPECT_FALSE(outcome.Ok());
    EXPECT_EQ(outcome.MessageText(), kMsgSaveSettingsError);
    EXPECT_EQ(ReadWholeFile(ConfigPath()), before);
}

TEST_F(SettingsFileTest, AFolderThatCannotHoldTheFileFailsToSave) {
    WriteWholeFile(Root() + "plain-file", "x");
    // The path runs through a plain file, so no folder can hold the config and the save fails with
    // the save message.
    const Outcome outcome = SaveSettings(Settings{}, Root() + "plain-file/" + kConfigFileName);
    EXPECT_FALSE(outcome.Ok());
    EXPECT_EQ(outcome.MessageText(), kMsgSaveSettingsError);
}

} // namespace
} // namespace tevrix
