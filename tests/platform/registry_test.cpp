/*
 * Tests for TRegistry, which reads an exported registry file (.reg text) instead of a live
 * registry. RegistryFileScope writes the given bytes to a fresh temporary file and points
 * CONTAVO_REGISTRY at it. readDirectorio then opens one fixed key under HKEY_LOCAL_MACHINE and
 * reads one string value, catching ERegistryException. The cases cover both file headers, UTF-8,
 * 8-bit and UTF-16 text, escaped strings, hex value kinds, broken or unreadable lines, missing and
 * malformed files, relative key paths and the default export path. Each scope must end before the
 * next begins, because all of them share the one environment variable.
 */
#include "platform/errors.h"
#include "platform/registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

// Header of the 5.00 form, followed by its blank line; its text is read as Unicode.
const QByteArray kHeader5 = "Windows Registry Editor Version 5.00\r\n\r\n";
// Header of the older form, whose strings the cases expect as 8-bit bytes.
const QByteArray kHeader4 = "REGEDIT4\r\n\r\n";
// The section that readDirectorio and most cases open, given as a full path from the root.
const QByteArray kKey = "[HKEY_LOCAL_MACHINE\\Software\\Tarvex\\Contavo2021]\r\n";

// Re-encodes UTF-8 as UTF-16 behind the FF FE mark, with the low byte of each code unit first. For
// example, "a" becomes FF FE 61 00. A character outside the basic plane comes out as its two
// surrogate units, because a QString holds UTF-16.
QByteArray utf16WithBom(const QByteArray &utf8)
{
    const QString text = QString::fromUtf8(utf8);
    QByteArray out("\xFF\xFE", 2);
    for (QChar c : text) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

// Points the registry at a file of the given bytes for the life of the object.
class RegistryFileScope {
public:
    // Uses a directory under CARGAFOT_TEST_TMP when that is set, and the system temporary location
    // otherwise. The file is written before the variable is set, so the registry only ever sees
    // the complete file.
    explicit RegistryFileScope(const QByteArray &bytes)
    {
        const QString base = qEnvironmentVariable("CARGAFOT_TEST_TMP");
        if (!base.isEmpty()) {
            QDir().mkpath(base);
            dir_ = std::make_unique<QTemporaryDir>(base + "/registry-XXXXXX");
        } else {
            dir_ = std::make_unique<QTemporaryDir>();
        }
        path_ = dir_->filePath("registry.reg");
        QFile f(path_);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
        qputenv("CONTAVO_REGISTRY", path_.toLocal8Bit());
    }
    // The variable is cleared here. dir_ is destroyed after this body runs, and it then removes
    // the directory with the file in it.
    ~RegistryFileScope() { qunsetenv("CONTAVO_REGISTRY"); }
    const QString &path() const { return path_; }

private:
    // Held by pointer so that the constructor can choose which QTemporaryDir constructor to call.
    std::unique_ptr<QTemporaryDir> dir_;
    QString path_;
};

// What reading the value gives: its text, or the error's message.
struct Outcome {
    // Result of OpenKey. When it is false, text and error both stay empty.
    bool opened;
    QString text;
    QString error;
};

// The file exists only for the length of this call. A value that cannot be read gives an empty
// text with no error, while a value of the wrong kind fills error, so the two fields are never
// both set.
Outcome readDirectorio(const QByteArray &file, const QString &name = "Directorio")
{
    RegistryFileScope scope(file);
    TRegistry reg(KEY_READ);
    reg.RootKey = HKEY_LOCAL_MACHINE;
    // The leading backslash makes the path absolute from RootKey.
    Outcome out{reg.OpenKey("\\Software\\Tarvex\\Contavo2021", false), {}, {}};
    if (!out.opened)
        return out;
    try {
        out.text = reg.ReadString(name);
    } catch (const ERegistryException &e) {
        out.error = e.message();
    }
    return out;
}

} // namespace

// Only string kinds (quoted, hex(1), hex(2)) give text; hex(2) is cut at its first NUL, and %A% is
// left unexpanded. A dword, binary or string-list value raises an error. An empty hex value or a
// missing name gives empty text and no error.
TEST(Registry, ValueKindsAndFileForms)
{
    struct Case {
        const char *what;
        QByteArray file;
        QString text;
        QString error;
    };
    // Shared start of the 5.00 cases: the header, then the section line.
    const QByteArray win = kHeader5 + kKey;
    const std::vector<Case> cases = {
        {"5.00 as UTF-16 with a byte-order mark", utf16WithBom(win + "\"Directorio\"=\"C:\\\\Contavo año\"\r\n"),
         QStringLiteral("C:\\Contavo año"), {}},
        {"5.00 as UTF-8, escaped quote and backslashes",
         win + "\"Directorio\"=\"\\\\\\\\srv\\\\a \\\"b\\\"\\\\\"\r\n", QStringLiteral("\\\\srv\\a \"b\"\\"), {}},
        {"REGEDIT4 texts are 8-bit", kHeader4 + kKey + "\"Directorio\"=\"C:\\\\Compa\xF1\xED" "a\"\r\n",
         QStringLiteral("C:\\Compañía"), {}},
        {"expandable string in 5.00: UTF-16 up to the first NUL, not expanded",
         win + "\"Directorio\"=hex(2):25,00,41,00,25,00,5c,00,78,00,00,00,79,00,00,00\r\n", QStringLiteral("%A%\\x"), {}},
        {"expandable string in REGEDIT4: 8-bit bytes",
         kHeader4 + kKey + "\"Directorio\"=hex(2):25,57,25,5c,f1,00,7a,00\r\n", QStringLiteral("%W%\\ñ"), {}},
        {"a string written as hex(1)", win + "\"Directorio\"=hex(1):43,00,3a,00,00,00\r\n", QStringLiteral("C:"), {}},
        {"hex data continued over lines",
         win + "\"Directorio\"=hex(2):43,00,3a,00,5c,00,\\\r\n  64,00,69,00,\\\r\n  72,00,00,00\r\n",
         QStringLiteral("C:\\dir"), {}},
        {"a number", win + "\"Directorio\"=dword:00000001\r\n", {}, "Invalid data type for 'Directorio'"},
        {"binary", win + "\"Directorio\"=hex:43,3a\r\n", {}, "Invalid data type for 'Directorio'"},
        {"a list of strings", win + "\"Directorio\"=hex(7):43,00,00,00,00,00\r\n", {}, "Invalid data type for 'Directorio'"},
        {"no data at all, whatever the kind", win + "\"Directorio\"=hex:\r\n", {}, {}},
        {"missing value", win + "\"Otro\"=\"x\"\r\n", {}, {}},
        {"names and key paths in any letter case, comments skipped",
         kHeader5 + "; exported\r\n[hkey_local_machine\\SOFTWARE\\tarvex\\CONTAVO2021]\r\n\"DIRECTORIO\"=\"D:\\\\c\"\r\n",
         QStringLiteral("D:\\c"), {}},
        {"a comment ending in a backslash is not carried on",
         win + "; carpeta C:\\\r\n\"Directorio\"=\"C:\\\\x\"\r\n", QStringLiteral("C:\\x"), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh file and a fresh TRegistry for each case, so no case sees another's data.
        const Outcome o = readDirectorio(c.file);
        ASSERT_TRUE(o.opened);
        EXPECT_EQ(o.text, c.text);
        EXPECT_EQ(o.error, c.error);
    }
}

// "@" names the default value, which is read under the empty name. The second value checks that
// the read does not just take the first value of the key.
TEST(Registry, TheDefaultValueIsTheEmptyName)
{
    // Passes "" as the value name to read the default.
    const Outcome o = readDirectorio(kHeader5 + kKey + "@=\"por defecto\"\r\n\"Directorio\"=\"x\"\r\n", "");
    EXPECT_EQ(o.text, "por defecto");
}

// Each file problem makes OpenKey return false without throwing. ReadString on a registry with no
// open key then returns empty text.
TEST(Registry, OpenKeyFailsWithoutRaisingOnMissingOrMalformedFiles)
{
    struct Case {
        const char *what;
        std::optional<QByteArray> file; // nothing: no file at all
    };
    const std::vector<Case> cases = {
        {"no file", std::nullopt},
        {"empty file", QByteArray()},
        {"no header", kKey + "\"Directorio\"=\"x\"\r\n"},
        {"a header that cannot be decoded", "Windows Registry Editor \xE2\x82\r\n" + kKey},
        {"unknown root", kHeader5 + "[HKEY_NOWHERE\\Software\\Tarvex\\Contavo2021]\r\n"},
        {"the key only as a removal", kHeader5 + "[-HKEY_LOCAL_MACHINE\\Software\\Tarvex\\Contavo2021]\r\n"},
        {"section without its bracket", kHeader5 + "[HKEY_LOCAL_MACHINE\\Software\\Tarvex\\Contavo2021\r\n"},
        {"the key is not there", kHeader5 + "[HKEY_LOCAL_MACHINE\\Software\\Tarvex\\Contavo2020]\r\n"},
        {"the key is under another root", kHeader5 + "[HKEY_CURRENT_USER\\Software\\Tarvex\\Contavo2021]\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Left empty in the missing-file case, so that no file is written for it.
        std::unique_ptr<RegistryFileScope> scope;
        if (c.file) {
            scope = std::make_unique<RegistryFileScope>(*c.file);
        } else {
            // This directory is removed when the else block ends, so the path is certain not to
            // exist when OpenKey runs.
            QTemporaryDir dir;
            qputenv("CONTAVO_REGISTRY", dir.filePath("missing.reg").toLocal8Bit());
        }
        // Default-constructed, with no root set. The cases rely on the default root reaching the
        // HKEY_LOCAL_MACHINE section.
        TRegistry reg;
        bool opened = true;
        EXPECT_NO_THROW(opened = reg.OpenKey("\\Software\\Tarvex\\Contavo2021", false));
        EXPECT_FALSE(opened);
        EXPECT_EQ(reg.ReadString("Directorio"), "");
        // Cleared by hand because the missing-file case has no scope whose destructor would clear
        // it.
        qunsetenv("CONTAVO_REGISTRY");
    }
}

// A line that cannot be parsed is skipped and does not affect the lines around it. When the line
// is the looked-up value itself, or sits under a section that is unreadable or removed, the value
// reads as empty text with no error.
TEST(Registry, ALineThatCannotBeReadHidesNothingElse)
{
    struct Case {
        const char *what;
        QByteArray file;
        QString text; // of Directorio; the key opens in every case
    };
    // The target section followed by a readable Directorio value.
    const QByteArray good = kKey + "\"Directorio\"=\"C:\\\\x\"\r\n";
    const QByteArray other = "[HKEY_LOCAL_MACHINE\\Software\\Otro]\r\n";
    const std::vector<Case> cases = {
        {"a bogus value under another key", kHeader5 + other + "\"x\"=bogus\r\n" + good, "C:\\x"},
        {"a bogus value after it in the same key", kHeader5 + good + "\"x\"=bogus\r\n", "C:\\x"},
        {"unterminated string, removal and unknown form", kHeader5 + kKey + "\"a\"=\"x\r\n\"b\"=-\r\n\"c\"=qword:1\r\n"
             + "\"Directorio\"=\"C:\\\\x\"\r\n", "C:\\x"},
        {"bad hex in another value, also over lines",
         kHeader5 + kKey + "\"a\"=hex(2):4g,00\r\n\"b\"=hex:41,\\\r\n  zz\r\n\"Directorio\"=\"C:\\\\x\"\r\n", "C:\\x"},
        {"UTF-8 cut short in a comment before the key", kHeader5 + "; nota \xE2\x82\r\n" + good, "C:\\x"},
        {"UTF-8 cut short at the end of the file", kHeader5 + good + "; nota \xE2\x82", "C:\\x"},
        {"a UTF-16 file of an odd size loses only its last line",
         utf16WithBom(kHeader5 + good + "; fin") + "x", "C:\\x"},
        {"a key line without its bracket, then the key", kHeader5 + "[HKEY_LOCAL_MACHINE\\Otro\r\n\"x\"=\"y\"\r\n" + good,
         "C:\\x"},
        {"CR alone ends lines", QByteArray(kHeader5 + good).replace("\r\n", "\r"), "C:\\x"},
        {"CR alone in UTF-16", utf16WithBom(QByteArray(kHeader5 + good).replace("\r\n", "\r")), "C:\\x"},
        {"LF alone and mixed ends", "REGEDIT4\n\r" + kKey + "\"Directorio\"=\"C:\\\\x\"\r", "C:\\x"},
        // The looked-up value itself: unreadable counts as absent, and never as another key's.
        {"Directorio unreadable", kHeader5 + kKey + "\"Directorio\"=\"x\r\n", ""},
        {"Directorio of bad hex", kHeader5 + kKey + "\"Directorio\"=hex(2):4g,00\r\n", ""},
        {"Directorio before any key", kHeader5 + "\"Directorio\"=\"x\"\r\n" + kKey, ""},
        {"Directorio under a key line that cannot be read",
         kHeader5 + kKey + "[HKEY_LOCAL_MACHINE\\Software\\Tarvex\\Contavo2021\r\n\"Directorio\"=\"x\"\r\n", ""},
        {"Directorio under a removed key", kHeader5 + kKey
             + "[-HKEY_LOCAL_MACHINE\\Software\\Tarvex\\Contavo2021]\r\n\"Directorio\"=\"x\"\r\n", ""},
        {"Directorio in a line that cannot be decoded", kHeader5 + kKey + "\"Directorio\"=\"C:\\\\\xE2\x82\"\r\n", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome o = readDirectorio(c.file);
        ASSERT_TRUE(o.opened);
        EXPECT_EQ(o.text, c.text);
        // Unlike a value of the wrong kind, an unreadable line never raises an error.
        EXPECT_EQ(o.error, "");
    }
}

// A key that is only an ancestor of a section in the file still opens. A path without a leading
// backslash is taken relative to the key that is open.
TEST(Registry, KeysOnTheWayExistAndRelativePathsStartAtTheOpenKey)
{
    RegistryFileScope scope(kHeader5 + kKey + "\"Directorio\"=\"C:\\\\Contavo\"\r\n");
    TRegistry reg;
    EXPECT_TRUE(reg.OpenKey("\\Software\\Tarvex", false));
    // The ancestor key has no values of its own.
    EXPECT_EQ(reg.ReadString("Directorio"), ""); // not a value of this key
    EXPECT_TRUE(reg.OpenKey("Contavo2021", false));
    EXPECT_EQ(reg.ReadString("Directorio"), "C:\\Contavo");
    // Relative to the open key, this names a child that does not exist. Passing true for creation
    // still fails and makes nothing.
    EXPECT_FALSE(reg.OpenKey("Contavo2021", true)); // nothing is ever created
    EXPECT_EQ(reg.ReadString("Directorio"), "C:\\Contavo"); // a failed open keeps the open key
    // With no key open, every read is empty.
    reg.CloseKey();
    EXPECT_EQ(reg.ReadString("Directorio"), "");
    // A trailing backslash on the path is accepted.
    EXPECT_TRUE(reg.OpenKey("\\Software\\Tarvex\\Contavo2021\\", false));
    EXPECT_EQ(TRegistry::exportPath(), scope.path());
}

TEST(Registry, ExportPathDefaultsToTheSystemFile)
{
    // Clears the variable so that the built-in path is used; later tests set it again through
    // their scopes.
    qunsetenv("CONTAVO_REGISTRY");
    EXPECT_EQ(TRegistry::exportPath(), "/etc/contavo/registry.reg");
}
