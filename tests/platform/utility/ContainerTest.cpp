/*
 * Packs documents under a password and checks that they come back byte for byte, while a wrong
 * password, a flipped byte, a cut or an appended byte ends in a platform::Error instead of wrong
 * text. The checks lean on the container's layout: a header of fixed size, ciphertext as long as
 * the document, then the tag. Some tests therefore read or patch fields at fixed offsets. Packer
 * and Unpack share a cache of derived keys, so the test that counts derivations empties it first.
 */
#include "platform/Error.h"
#include "platform/utility/Container.h"
#include "platform/utility/ContainerPassword.h"
#include "platform/os/Settings.h"
#include "support/TestEnv.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace c = platform::container;

namespace {
const QString kPassword = QStringLiteral("K204mz");

QByteArray randomBytes(int n, quint32 seed)
{
    // The fixed seed gives the same bytes on each run, so a failing case can be repeated.
    QRandomGenerator g(seed);
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i) b[i] = char(g.bounded(256));
    return b;
}
}  // namespace

struct RoundTripCase {
    const char* name;
    QByteArray document;
};
// gtest finds this by argument-dependent lookup; without it a failing case would print the raw
// bytes of the struct.
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name << " (" << c.document.size() << " bytes)"; }

class ContainerRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(ContainerRoundTrip, GivesBackTheDocument)
{
    const QByteArray& doc = GetParam().document;
    QByteArray hex = c::Pack(doc, kPassword);
    // Nothing is padded: 4099 bytes of document take 4099 bytes of ciphertext, and an empty one
    // leaves just header and tag.
    EXPECT_EQ(hex.size(), c::kHeaderSize + doc.size() + c::kTagSize);
    EXPECT_TRUE(c::LooksLikeContainer(hex));
    // For the empty document left(16) is empty too, and indexOf would find it at position 0.
    if (doc.size() >= 16) {
        EXPECT_EQ(hex.indexOf(doc.left(16)), -1) << "the document lies in the clear";
    }
    EXPECT_EQ(c::Unpack(hex, kPassword), doc);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, ContainerRoundTrip,
    ::testing::Values(RoundTripCase{"empty", QByteArray()},
                      RoundTripCase{"rtf", QByteArray("{\\rtf1\\ansi Name: #Full Name#\\par PAN: #PAN#\\par}")},
                      RoundTripCase{"utf8", QStringLiteral("employer’s contribution – section 43B").toUtf8()},
                      RoundTripCase{"binary", randomBytes(4099, 7)},
                      RoundTripCase{"big", randomBytes(8 * 1024 * 1024 + 3, 11)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Container, WrongPasswordIsAnErrorNotText)
{
    QByteArray hex = c::Pack("the document", kPassword);
    // Near misses: other case, one letter short, empty, a trailing space. The password is neither
    // trimmed nor case-folded.
    for (const QString& pw : {QStringLiteral("K204mZ"), QStringLiteral("K204m"), QStringLiteral(""),
                              QStringLiteral("K204mz ")})
        EXPECT_THROW(c::Unpack(hex, pw), platform::Error) << pw.toStdString();
}

TEST(Container, AnyFlippedByteIsDetected)
{
    const QByteArray doc = "Circular No. 16/2015 – clauses and dates";
    const QByteArray hex = c::Pack(doc, kPassword);
    // Every byte of the header, the ciphertext and the tag is covered by the tag.
    for (int i = 0; i < hex.size(); ++i) {
        QByteArray bad = hex;
        bad[i] = char(bad[i] ^ 0x01);
        EXPECT_THROW(c::Unpack(bad, kPassword), platform::Error) << "byte " << i;
    }
}

TEST(Container, TruncatedOrForeignBytesAreErrors)
{
    const QByteArray hex = c::Pack("some text of a template", kPassword);
    // kHeaderSize + kTagSize - 1 is one byte short of the smallest container; the last length
    // loses one byte of the tag.
    for (int len : {0, 3, 4, 20, c::kHeaderSize, c::kHeaderSize + c::kTagSize - 1, int(hex.size()) - 1})
        EXPECT_THROW(c::Unpack(hex.left(len), kPassword), platform::Error) << "length " << len;
    EXPECT_THROW(c::Unpack(QByteArray("{\\rtf1 plain document}"), kPassword), platform::Error);
    QByteArray extra = hex + "x";
    EXPECT_THROW(c::Unpack(extra, kPassword), platform::Error);
}

TEST(Container, ErrorNeverCarriesThePassword)
{
    QByteArray hex = c::Pack("abc", kPassword);
    try {
        c::Unpack(hex, QStringLiteral("Z999zz"));
        FAIL() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_FALSE(e.description().contains(QStringLiteral("Z999zz")));
        EXPECT_FALSE(e.description().contains(kPassword));
    }
}

TEST(Container, KeyIsDerivedOncePerSalt)
{
    c::ClearKeyCache();
    c::Packer packer(kPassword);
    // Read after the Packer is built, because its constructor already derives a key.
    const quint64 before = c::KeyDerivationCount();
    std::vector<QByteArray> all;
    for (int i = 0; i < 50; ++i) all.push_back(packer.pack(QByteArray("document ") + QByteArray::number(i)));
    for (int i = 0; i < 50; ++i) EXPECT_EQ(c::Unpack(all[i], kPassword), QByteArray("document ") + QByteArray::number(i));
    EXPECT_EQ(c::KeyDerivationCount(), before) << "unpacking re-derived a cached key";
    // Another password is another key, and the cache keeps both apart.
    c::Packer other(QStringLiteral("A111aa"), packer.salt());
    EXPECT_EQ(c::KeyDerivationCount(), before + 1);
    QByteArray hex = other.pack("x");
    EXPECT_THROW(c::Unpack(hex, kPassword), platform::Error);
    EXPECT_EQ(c::Unpack(hex, QStringLiteral("A111aa")), QByteArray("x"));
}

TEST(Container, DeterministicPackerRepeatsAndKeepsNoncesApart)
{
    const QByteArray salt = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    c::Packer a(kPassword, salt, true), b(kPassword, salt, true);
    EXPECT_EQ(a.pack("one"), b.pack("one"));
    const QByteArray one = a.pack("one"), two = a.pack("two");
    // The nonce follows the salt: 12 + 16 salt bytes = 28.
    EXPECT_NE(one.mid(28, c::kNonceSize), two.mid(28, c::kNonceSize));
    EXPECT_EQ(one.mid(12, c::kSaltSize), salt);
    // Random nonces by default: equal documents give different containers.
    c::Packer r(kPassword, salt);
    EXPECT_NE(r.pack("one"), r.pack("one"));
    EXPECT_THROW(c::Packer(kPassword, QByteArray("short")), platform::Error);
}

TEST(Container, HugeIterationCountInHeaderIsRefused)
{
    QByteArray hex = c::Pack("abc", kPassword);
    // Read low byte first, bytes 8 to 11 make 0x7fffffff, or 2147483647 rounds. Checking the tag
    // needs the key, so a refusal that waited for the tag would first run them all.
    hex[8] = char(0xff), hex[9] = char(0xff), hex[10] = char(0xff), hex[11] = char(0x7f);
    EXPECT_THROW(c::Unpack(hex, kPassword), platform::Error);
}

TEST(ContainerPasswordSetting, ShippedValueAndInstallationOverride)
{
    TestEnv env;
    // Read before SaveSetting, since the saved value then takes its place.
    const QString shipped = platform::ContainerPassword();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z][0-9]{3}[a-z]{2}$")).match(shipped).hasMatch());
    platform::SaveSetting(QStringLiteral("YavForm"), QStringLiteral("Installation"), QStringLiteral("ContainerPassword"),
                          QStringLiteral("B222bb"));
    EXPECT_EQ(platform::ContainerPassword(), QStringLiteral("B222bb"));
}
