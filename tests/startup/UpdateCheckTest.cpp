/*
 * Runs the start-up update check in a temporary world and compares what it leaves behind: files in
 * the support folder, message boxes, program starts and openings. The fixture puts the data folder
 * and the support folder side by side, a test writes the files and scripts the answers, then calls
 * CheckForUpdate. Its result is not whether an update happened: it is false for local updater work
 * and true for a server offer that was declined. Two further groups check the reading of file
 * versions and the help texts.
 */
#include "support/FakeDialogs.h"
#include "support/FakeLauncher.h"
#include "support/TestEnv.h"
#include "support/OrdinaryUser.h"
#include "platform/Error.h"
#include "platform/os/FileVersion.h"
#include "platform/os/Paths.h"
#include "platform/ui/Dialogs.h"
#include "shell/Globals.h"
#include "shell/HelpTexts.h"
#include "startup/UpdateCheck.h"

#include <QDir>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include "platform/os/Settings.h"
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// A program file whose version resource gives the version.
QByteArray programWithVersion(int ma, int mi, int b, int r)
{
    QByteArray bytes("MZ\x90\0 padding before the resources ", 36);
    bytes.append(QByteArray(3, '\0'));
    // The key is stored as UTF-16, so each letter is followed by a zero byte; line by line the
    // search in FileVersion would not match plain ASCII.
    for (char c : QByteArray("VS_VERSION_INFO")) { bytes.append(c); bytes.append('\0'); }
    bytes.append(QByteArray(2, '\0'));
    while (bytes.size() % 4) bytes.append('\0');
    // Appends the four bytes as they lie in memory, which gives the little-endian order of the
    // file format on a little-endian machine.
    auto u32 = [&](uint32_t v) { bytes.append(reinterpret_cast<const char*>(&v), 4); };
    // Signature that opens the fixed part of a Windows version resource; the structure version
    // follows it.
    u32(0xFEEF04BDu);
    u32(0x00010000u);
    u32((uint32_t(ma) << 16) | uint32_t(mi));
    u32((uint32_t(b) << 16) | uint32_t(r));
    // The fixed part has thirteen words; these nine fill it up after the four written above.
    for (int i = 0; i < 9; ++i) u32(0);
    return bytes;
}

// The fakes install themselves when constructed, so they are in place before SetUp runs. Being
// declared after env, they are also destroyed before it.
class UpdateCheck : public ::testing::Test {
protected:
    TestEnv env;
    FakeDialogs dialogs;
    FakeLauncher launcher;
    QString support;
    void SetUp() override
    {
        shell::DataPath = env.path("data");
        QDir().mkpath(shell::DataPath);
        support = env.path("Qor Support");
        QDir().mkpath(support);
        // The check depends on this title: under another one it neither offers nor starts
        // anything, which a test below shows.
        platform::SetAppTitle("Yav Form");
    }
    void updater(const QByteArray& bytes) { env.write("Qor Support/update.exe", bytes); }
};

}  // namespace

// A file without a version resource and a missing file both give an empty string, so a caller
// cannot tell them apart by the result.
TEST(FileVersion, ReadsTheVersionResourceOrNothing)
{
    TestEnv env;
    EXPECT_EQ(platform::FileVersion(env.write("a.exe", programWithVersion(4, 2, 0, 17))), "4.2.0.17");
    EXPECT_EQ(platform::FileVersion(env.write("b.exe", "MZ no resources here")), "");
    EXPECT_EQ(platform::FileVersion(env.path("missing.exe")), "");
}

// A fresh Ed25519 key pair for each object, so two objects stand for two different signers. The
// object owns the key and frees it, so pass it by reference and do not copy it.
struct SigningKey {
    EVP_PKEY* key = nullptr;
    SigningKey()
    {
        EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
        EVP_PKEY_keygen_init(ctx);
        EVP_PKEY_keygen(ctx, &key);
        EVP_PKEY_CTX_free(ctx);
    }
    ~SigningKey() { EVP_PKEY_free(key); }
    QString publicKey() const
    {
        // With a null pointer i2d_PUBKEY allocates the buffer itself, which is why it is released
        // with OPENSSL_free after the bytes are copied out.
        unsigned char* der = nullptr;
        int n = i2d_PUBKEY(key, &der);
        QByteArray out(reinterpret_cast<char*>(der), n);
        OPENSSL_free(der);
        return QString::fromLatin1(out.toBase64());
    }
    QByteArray sign(const QByteArray& data) const
    {
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        // Ed25519 hashes internally, so the digest argument has to be null and the data must be
        // signed in one call, not in pieces.
        EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key);
        size_t len = 0;
        // The first call, without a buffer, only reports the signature's length; the second one
        // writes the signature.
        EVP_DigestSign(ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(data.constData()), data.size());
        QByteArray sig(static_cast<int>(len), '\0');
        EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(sig.data()), &len,
                       reinterpret_cast<const unsigned char*>(data.constData()), data.size());
        EVP_MD_CTX_free(ctx);
        return sig;
    }
};

TEST_F(UpdateCheck, OnlyASignedPendingUpdaterReplacesTheOldOne)
{
    SigningKey maker, stranger;
    platform::SaveSetting("YavForm", "Update", "PublicKey", maker.publicKey());
    shell::SuiteMode = true;  // step 4 stays out of the way
    // Each refused case breaks one condition: no signature, the right bytes under the wrong key,
    // or the right key over other bytes. Only the last matches both the stored key and the
    // contents "new".
    struct Case { const char* name; QByteArray sig; bool installed; } cases[] = {
        {"no signature", QByteArray(), false},
        {"another key", stranger.sign("new"), false},
        {"other contents", maker.sign("newer"), false},
        {"the maker's", maker.sign("new"), true},
    };
    for (const auto& c : cases) {
        // An installed updater uses up its files, and a signature from the turn before must not
        // count for this one, so each turn lays out all three again.
        env.write("Qor Support/update.exe", "old");
        env.write("Qor Support/update.TMP", "new");
        QFile::remove(support + "/update.TMP.sig");
        if (!c.sig.isEmpty()) env.write("Qor Support/update.TMP.sig", c.sig);
        EXPECT_FALSE(startup::CheckForUpdate("YavForm"));
        EXPECT_EQ(env.read("Qor Support/update.exe"), c.installed ? "new" : "old") << c.name;
        // Installing moves the pending file away; a refused one stays where it is.
        EXPECT_EQ(QFile::exists(support + "/update.TMP"), !c.installed) << c.name;
    }
}

// A failed installation must leave the pending file and its signature together, because without
// the signature the next start would refuse the file.
TEST_F(UpdateCheck, APendingUpdaterThatCannotBeInstalledKeepsItsSignature)
{
    SigningKey maker;
    platform::SaveSetting("YavForm", "Update", "PublicKey", maker.publicKey());
    shell::SuiteMode = true;
    // A folder in the place of update.exe: neither deleted nor replaced.
    env.write("Qor Support/update.exe/inside", "x");
    env.write("Qor Support/update.TMP", "new");
    env.write("Qor Support/update.TMP.sig", maker.sign("new"));
    EXPECT_FALSE(startup::CheckForUpdate("YavForm"));
    EXPECT_EQ(env.read("Qor Support/update.TMP"), "new");
    EXPECT_TRUE(QFile::exists(support + "/update.TMP.sig"));
    // Once the obstacle has gone, the next start installs it.
    QDir(support + "/update.exe").removeRecursively();
    EXPECT_FALSE(startup::CheckForUpdate("YavForm"));
    EXPECT_EQ(env.read("Qor Support/update.exe"), "new");
    EXPECT_FALSE(QFile::exists(support + "/update.TMP"));
    EXPECT_FALSE(QFile::exists(support + "/update.TMP.sig"));
}

// The updater is correctly signed, but no PublicKey setting has been saved to check it against, so
// the old one must stay.
TEST_F(UpdateCheck, WithoutAKeyNoPendingUpdaterIsInstalled)
{
    SigningKey maker;
    env.write("Qor Support/update.exe", "old");
    env.write("Qor Support/update.TMP", "new");
    env.write("Qor Support/update.TMP.sig", maker.sign("new"));
    shell::SuiteMode = true;
    startup::CheckForUpdate("YavForm");
    EXPECT_EQ(env.read("Qor Support/update.exe"), "old");
}

TEST_F(UpdateCheck, TheUpdaterVersionDecidesBetweenOfferingAndStarting)
{
    struct Case { int major; bool offered; bool started; } cases[] = {
        {3, true, false}, {4, true, true}, {5, false, true}, {9, false, true}};
    for (const auto& c : cases) {
        dialogs.boxes.clear();
        launcher.starts.clear();
        launcher.opened.clear();
        // Assigning replaces the whole script, so a Yes left over from a turn without a box does
        // not reach the next one.
        dialogs.answers = {platform::vbYes};
        updater(programWithVersion(c.major, 0, 0, 0));
        EXPECT_FALSE(startup::CheckForUpdate("YavForm"));
        EXPECT_EQ(dialogs.boxes.size(), c.offered ? 1u : 0u) << c.major;
        EXPECT_EQ(launcher.opened.size(), c.offered ? 1u : 0u) << c.major;
        // ASSERT rather than EXPECT, since the lines below read starts[0].
        ASSERT_EQ(launcher.starts.size(), c.started ? 1u : 0u) << c.major;
        if (c.started) {
            EXPECT_EQ(launcher.starts[0].program, support + "/update.exe");
            // The first argument joins its values with "|", beginning with the program folder and
            // the product name; only this beginning is compared.
            EXPECT_TRUE(launcher.starts[0].arguments.value(0).startsWith(env.programFolder() + "|YavForm|"));
            EXPECT_EQ(launcher.starts[0].style, platform::WindowStyle::NormalFocus);
        }
    }
}

// An updater without a readable version counts as an old one. Answering No opens nothing and does
// not start the old updater either.
TEST_F(UpdateCheck, TheOfferNamesTheSupportFolder)
{
    updater("no version resource");
    dialogs.answers = {platform::vbNo};
    startup::CheckForUpdate("YavForm");
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].prompt,
              "Your Update utility is old please update with new utility. \r\n\r\nDo you want download new utility now?\r\n"
              "(if click yes then please save this location '" + env.root() + "\\Qor Support')\r\n"
              "Make sure you are connected to the Internet.");
    EXPECT_EQ(dialogs.boxes[0].style, platform::vbInformation | platform::vbYesNo);
    EXPECT_TRUE(launcher.opened.isEmpty());
    EXPECT_TRUE(launcher.starts.empty());
}

TEST_F(UpdateCheck, NeitherInSuiteModeNorUnderAnotherTitle)
{
    updater(programWithVersion(4, 0, 0, 0));
    shell::SuiteMode = true;
    startup::CheckForUpdate("YavForm");
    // Suite mode goes off again so that the title alone has to stop the second call.
    shell::SuiteMode = false;
    platform::SetAppTitle("Acme Forms");
    startup::CheckForUpdate("YavForm");
    platform::SetAppTitle("Yav Form");
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_TRUE(launcher.starts.empty());
}

// Adds a network data path to the fixture, which the check needs before it looks for a newer
// version on the server.
class ServerUpdate : public UpdateCheck {
protected:
    void network(const QString& versionFile)
    {
        // A network data path; the support folder is beside it.
        const QString share = "//" + env.root().mid(1);
        // For a root of "/tmp/x" this is "//tmp/x/data". It looks like a network share, yet Linux
        // opens the same folder, so the files written through env are found there.
        shell::DataPath = share + "/data";
        env.write("data/YavForm.ini", versionFile.toLatin1());
        env.write("Qor Support/TAVR.exe", "x");
    }
};

TEST_F(ServerUpdate, ANewerServerVersionIsOffered)
{
    struct Case { const char* version; bool offered; } cases[] = {
        {"12.5.4", true}, {"12.6.0", true}, {"13.0.0", true}, {"12.5.3", false}, {"12.5.2", false},
        {"12.5", false}, {"12.5.4.1", false}, {"12.5.99999999999999999999", true}, {"99999999999999999999.0.0", true},
        {"12.5.3x", false}, {" 12.5.4", true}};
    for (const auto& c : cases) {
        dialogs.boxes.clear();
        // The product name is in small letters here, so the comparison with "YavForm" has to
        // ignore case.
        network(QString("[Product]\r\nyavform\r\n[Version]\r\n%1\r\n").arg(c.version));
        dialogs.answers = {platform::vbNo};
        // The result tells that the offer was made, even though the answer is No.
        EXPECT_EQ(startup::CheckForUpdate("YavForm"), c.offered) << c.version;
        ASSERT_EQ(dialogs.boxes.size(), c.offered ? 1u : 0u) << c.version;
        if (c.offered) {
            EXPECT_EQ(dialogs.boxes[0].prompt, "Do you want update your product from server ?");
            EXPECT_EQ(dialogs.boxes[0].style, platform::vbQuestion | platform::vbYesNo);
        }
    }
    EXPECT_TRUE(launcher.starts.empty());
}

// After Yes the updater is started first and then ProgramEnd is thrown, so code after the call
// does not run.
TEST_F(ServerUpdate, YesStartsTheServerUpdaterAndEnds)
{
    network("[Product]\r\nYavForm\r\n[Version]\r\n12.5.4\r\n");
    dialogs.answers = {platform::vbYes};
    EXPECT_THROW(startup::CheckForUpdate("YavForm"), shell::ProgramEnd);
    ASSERT_EQ(launcher.starts.size(), 1u);
    EXPECT_EQ(launcher.starts[0].program, env.path("Qor Support/TAVR.exe"));
    EXPECT_EQ(launcher.starts[0].arguments, QStringList{"5"});
}

// Each step fails for a different reason: a data path that is not on the network, another
// product's name, and a file without its [Product] heading. The version 99.0.0 would otherwise be
// offered.
TEST_F(ServerUpdate, ALocalDataPathOrAWrongFileOffersNothing)
{
    env.write("Qor Support/TAVR.exe", "x");
    env.write("data/YavForm.ini", "[Product]\r\nYavForm\r\n[Version]\r\n99.0.0\r\n");
    EXPECT_FALSE(startup::CheckForUpdate("YavForm"));  // local drive
    network("[Product]\r\nOther\r\n[Version]\r\n99.0.0\r\n");
    EXPECT_FALSE(startup::CheckForUpdate("YavForm"));
    network("YavForm\r\n[Version]\r\n99.0.0\r\n");
    EXPECT_FALSE(startup::CheckForUpdate("YavForm"));
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(ServerUpdate, AServerVersionFileThatCannotBeReadIsAnError)
{
    network("[Product]\r\nYavForm\r\n[Version]\r\n12.5.4\r\n");
    // The folders must be open to other users, so that reading the file itself is what fails and
    // not the way to it.
    SetMode(env.root(), 0755);
    SetMode(env.path("data"), 0755);
    SetMode(env.path("Qor Support"), 0755);
    SetMode(env.path("data/YavForm.ini"), 0);
    {
        // The guard lives only in this block, so the checks and the cleanup after it run under the
        // former user again.
        AsOrdinaryUser user;
        EXPECT_THROW(startup::CheckForUpdate("YavForm"), platform::Error);
    }
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_TRUE(launcher.starts.empty());
}

TEST(HelpTexts, VersionHistoryHeadingsAndItems)
{
    const QString t = shell::VersionHistoryText();
    EXPECT_TRUE(t.startsWith("\r\n\r\nVersion 12.5.3\r\n\r\n1. Income Tax forms updated\r\n\r\n2. Notification updated upto "
                             "05-Apr-2017"));
    EXPECT_TRUE(t.contains("4. Fixed Issues of Previous Version.\r\n\r\nVersion 12.2.1\r\n\r\nVersion 11.9.3\r\n\r\n"));
    EXPECT_TRUE(t.contains("Fixed Errors of Previous Version\r\n\r\n\r\nVersion 5.2.1\r\n\r\n1. Updation of New Circulars"));
    EXPECT_TRUE(t.endsWith("5. Manual check update option (Help->Check For Update...)"));
    // Only a heading after an empty line counts, not a version named within an item. A new heading
    // in the history changes this number.
    EXPECT_EQ(t.count(QRegularExpression("\r\n\r\nVersion \\d+\\.\\d+\\.\\d+")), 31);
}

TEST(HelpTexts, ShortcutTable)
{
    const auto rows = shell::ShortcutKeyTable();
    // Rows hold menu, item and shortcut; the item is empty where the menu entry itself has the
    // key. The size is asserted first because fixed rows are read below.
    ASSERT_EQ(rows.size(), 8);
    EXPECT_EQ(rows[0], (QStringList{"Master", "Client Master", "Ctrl + M"}));
    EXPECT_EQ(rows[4], (QStringList{"Circulars/Notification", "Circulars", "Ctrl + U"}));
    EXPECT_EQ(rows[6], (QStringList{"Help", "", "F1"}));
    EXPECT_EQ(rows[7], (QStringList{"Exit", "", "Alt + F4"}));
}
