/*
 * Checks the sealing of bytes under a password into an envelope of header, ciphertext and MAC, and
 * the refusal of damaged ones. The first tests work within the program, with fixed salts and IV so
 * that positions and bytes are predictable. The fixture's tests then exchange envelopes with a
 * Python script and the openssl tool in both directions, so that an error made alike in sealing
 * and opening still shows. CryptoHelper and StringEncryption are tested through the same exchange,
 * as they carry the envelope as Base64 text.
 */
#include "core/crypto/PasswordEnvelope.h"
#include "core/crypto/CryptoHelper.h"
#include "core/crypto/StringEncryption.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <functional>
#include <gtest/gtest.h>
#include <variant>

namespace {

// The salts are 8 bytes each and the IV 16. Their values differ clearly, so fields written in the
// wrong order would be noticed.
const QByteArray kEncryptionSalt = QByteArray::fromHex("0102030405060708");
const QByteArray kHmacSalt = QByteArray::fromHex("a1a2a3a4a5a6a7a8");
const QByteArray kIv = QByteArray::fromHex("f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff");

// The result is dereferenced at once, so this is only for input that seal accepts.
QByteArray sealFixed(const QByteArray& plain, const QString& password) {
    return *PasswordEnvelope::seal(plain, password, kEncryptionSalt, kHmacSalt, kIv);
}

TEST(PasswordEnvelopeTest, layoutIsVersionOptionsSaltsIvCipherAndMac) {
    const QByteArray envelope = sealFixed("seventeen bytes!!", QStringLiteral("secret"));
    // The header takes 2 + 8 + 8 + 16 = 34 bytes. The 17 plain bytes are padded to two AES blocks,
    // 32 bytes, and the HMAC-SHA256 adds another 32, 98 in all.
    ASSERT_EQ(envelope.size(), 34 + 32 + 32);
    EXPECT_EQ(envelope.at(0), 1);
    EXPECT_EQ(envelope.at(1), 1);
    EXPECT_EQ(envelope.mid(2, 8), kEncryptionSalt);
    EXPECT_EQ(envelope.mid(10, 8), kHmacSalt);
    EXPECT_EQ(envelope.mid(18, 16), kIv);
}

// The cut is made in bytes but its length is counted in characters. In the second case 1 + 2 + 1 +
// 1 + 1 + 2 = 8 bytes are used up by "pässwö", so the final "rd" has no part in the key. Stored
// envelopes depend on this rule, so changing it would make those with non-ASCII passwords
// unreadable.
TEST(PasswordEnvelopeTest, passwordBytesAreUtf8CutToTheCharacterCount) {
    EXPECT_EQ(PasswordEnvelope::passwordData(QStringLiteral("Kq7mWx2LpR9tYc3")),
              QByteArray("Kq7mWx2LpR9tYc3"));
    // Eight characters, ten UTF-8 bytes: the last two bytes never count.
    EXPECT_EQ(PasswordEnvelope::passwordData(QStringLiteral("pässwörd")),
              QStringLiteral("pässwörd").toUtf8().left(8));
}

using Tamper = std::function<QByteArray(QByteArray)>;

// Works on its own copy, so the good envelope stays whole for the next case. One changed bit is
// enough for a MAC to differ.
QByteArray flip(QByteArray data, qsizetype at) {
    data[at] = static_cast<char>(data.at(at) ^ 0x01);
    return data;
}

TEST(PasswordEnvelopeTest, refusesTamperedOrBrokenEnvelopes) {
    // 31 plain bytes pad to 32, so this envelope is 98 bytes long: ciphertext at 34 to 65, MAC at
    // 66 to 97. Hence size - 33 is the last cipher byte and size - 1 the last MAC byte.
    const QByteArray good = sealFixed("two blocks of plain text here..", QStringLiteral("secret"));
    ASSERT_EQ(PasswordEnvelope::open(good, QStringLiteral("secret")),
              QByteArray("two blocks of plain text here.."));
    // A byte cut off or appended shifts the border between ciphertext and the 32 MAC bytes at the
    // end, which is why it shows up as a MAC mismatch and not as a length error. Changing the HMAC
    // salt at offset 10 leads to another MAC key and so to the same refusal.
    const struct {
        const char* name;
        Tamper tamper;
        const char* error; // nullptr: any refusal
    } cases[] = {
        {"version 0", [](QByteArray e) { return (e[0] = 0, e); }, "Unknown header"},
        {"version 2", [](QByteArray e) { return (e[0] = 2, e); }, "Unknown header"},
        {"options without password bit", [](QByteArray e) { return (e[1] = 0, e); }, "Unknown header"},
        {"first cipher byte", [](QByteArray e) { return flip(e, 34); }, "HMAC Mismatch"},
        {"last cipher byte", [](QByteArray e) { return flip(e, e.size() - 33); }, "HMAC Mismatch"},
        {"mac byte", [](QByteArray e) { return flip(e, e.size() - 1); }, "HMAC Mismatch"},
        {"hmac salt", [](QByteArray e) { return flip(e, 10); }, "HMAC Mismatch"},
        {"one byte cut off", [](QByteArray e) { return e.chopped(1); }, "HMAC Mismatch"},
        {"one byte appended", [](QByteArray e) { return e + 'x'; }, "HMAC Mismatch"},
        {"mac missing", [](QByteArray e) { return e.chopped(32); }, nullptr},
        {"header only", [](QByteArray e) { return e.left(34); }, nullptr},
        {"version byte only", [](QByteArray e) { return e.left(1); }, nullptr},
        {"empty", [](QByteArray) { return QByteArray(); }, "Unknown header"},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so that a message left from the one before cannot satisfy the check
        // below.
        QString error;
        EXPECT_EQ(PasswordEnvelope::open(c.tamper(good), QStringLiteral("secret"), &error), std::nullopt)
            << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
        if (c.error) {
            EXPECT_EQ(error, QLatin1String(c.error)) << c.name;
        }
        // The same damaged bytes must also be refused on the Base64 route, which reports no reason
        // here.
        EXPECT_EQ(
            CryptoHelper::decrypt(QString::fromLatin1(c.tamper(good).toBase64()), QStringLiteral("secret")),
            std::nullopt)
            << c.name;
    }
    QString error;
    // A wrong password yields another MAC key, so it gives the same message as damaged data;
    // callers cannot tell the two apart by it.
    EXPECT_EQ(PasswordEnvelope::open(good, QStringLiteral("Secret"), &error), std::nullopt);
    EXPECT_EQ(error, QStringLiteral("HMAC Mismatch"));
}

TEST(PasswordEnvelopeTest, refusesTextThatIsNotBase64) {
    // Eight plain bytes make an 82-byte envelope and so 112 Base64 characters, the last two of
    // them padding. The broken texts below include a foreign character put in (113 characters),
    // one put in place of another (still 112) and the last character dropped (111).
    const QString good = QString::fromLatin1(sealFixed("p@ssw0rd", QStringLiteral("secret")).toBase64());
    ASSERT_EQ(CryptoHelper::decrypt(good, QStringLiteral("secret")), QStringLiteral("p@ssw0rd"));
    const QString broken[] = {
        QStringLiteral("not base64 at all!"),
        good.left(20) + QLatin1Char('*') + good.mid(20),
        good.left(20) + QChar(u'é') + good.mid(21),
        good.left(good.size() - 1),
        QStringLiteral("===="),
        QString(),
    };
    for (const QString& text : broken) {
        QString error;
        EXPECT_EQ(PasswordEnvelope::decryptBase64(text, QStringLiteral("secret"), &error), std::nullopt)
            << text.toStdString();
        EXPECT_FALSE(error.isEmpty()) << text.toStdString();
    }
}

// The envelope as an independent implementation reads and writes it: Python's hashlib and hmac for the keys
// and the MAC, the openssl command-line tool for AES.
const char* const kReference = R"(
import base64, hashlib, hmac, json, os, sys
def secret(password_hex):
    password = bytes.fromhex(password_hex).decode('utf-8')
    return password.encode('utf-8')[:len(password.encode('utf-16-le')) // 2]
def derive(password_hex, salt):
    return hashlib.pbkdf2_hmac('sha1', secret(password_hex), salt, 10000, 32)
command = sys.argv[1]
if command == 'open':
    data = base64.b64decode(sys.argv[3], validate=True)
    if len(data) < 82 or data[0] != 1 or data[1] != 1:
        sys.exit(2)
    cipher, mac = data[34:-32], data[-32:]
    if not hmac.compare_digest(hmac.new(derive(sys.argv[2], data[10:18]), cipher, hashlib.sha256).digest(), mac):
        sys.exit(3)
    print(json.dumps({'key': derive(sys.argv[2], data[2:10]).hex(), 'iv': data[18:34].hex(), 'cipher': cipher.hex()}))
elif command == 'keys':
    if len(sys.argv) == 6:
        salt, mac_salt, iv = (bytes.fromhex(a) for a in sys.argv[3:6])
    else:
        salt, mac_salt, iv = os.urandom(8), os.urandom(8), os.urandom(16)
    print(json.dumps({'salt': salt.hex(), 'macSalt': mac_salt.hex(), 'iv': iv.hex(),
                      'key': derive(sys.argv[2], salt).hex(), 'macKey': derive(sys.argv[2], mac_salt).hex()}))
elif command == 'mac':
    print(hmac.new(bytes.fromhex(sys.argv[2]), bytes.fromhex(sys.argv[3]), hashlib.sha256).hexdigest())
)";

// Wraps the script and the openssl tool as a second implementation. The script derives keys and
// handles the MAC, and openssl does only the AES step with the key and IV it is given. To open,
// the script first checks the envelope: it exits with 2 for a bad header or fewer than 82 bytes
// and with 3 for a MAC mismatch, and otherwise prints the parts as JSON. To seal, keys come first,
// then the ciphertext, then the MAC over it.
class PasswordEnvelopeReferenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        python_ = QStandardPaths::findExecutable(QStringLiteral("python3"));
        openssl_ = QStandardPaths::findExecutable(QStringLiteral("openssl"));
        // A missing tool fails the test instead of skipping it, and a fatal failure in SetUp keeps
        // the test body from running.
        ASSERT_FALSE(python_.isEmpty()) << "python3 is needed (scripts/setup.sh installs it)";
        ASSERT_FALSE(openssl_.isEmpty()) << "openssl is needed (scripts/setup.sh installs it)";
    }

    struct Run {
        // Stays -1 when the program did not start, ran out of time or crashed, so these cases
        // never look like success.
        int exitCode = -1;
        QByteArray out;
    };

    static Run run(const QString& program, const QStringList& arguments, const QByteArray& input = {}) {
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForStarted(10000))
            return {};
        process.write(input);
        // openssl reads its input up to the end, so without closing the channel it would wait
        // until the timeout.
        process.closeWriteChannel();
        if (!process.waitForFinished(60000)) {
            process.kill();
            // After the kill the process is given time to end before the QProcess is destroyed.
            process.waitForFinished(5000);
            return {};
        }
        if (process.exitStatus() != QProcess::NormalExit)
            return {};
        return {process.exitCode(), process.readAllStandardOutput()};
    }

    // With -c the script text itself becomes argv[0], so the first entry of the arguments is the
    // command in argv[1]. A failed run is recorded as a test failure, but the caller still gets an
    // object, an empty one if the output is no JSON.
    QJsonObject python(const QStringList& arguments) const {
        const Run result =
            run(python_, QStringList{QStringLiteral("-c"), QString::fromLatin1(kReference)} + arguments);
        EXPECT_EQ(result.exitCode, 0) << arguments.join(u' ').toStdString();
        return QJsonDocument::fromJson(result.out).object();
    }

    // Hex keeps non-ASCII passwords independent of the encoding of the command line; the script
    // turns them back into UTF-8.
    static QString hex(const QString& text) { return QString::fromLatin1(text.toUtf8().toHex()); }

    // With -K and -iv openssl takes the key and IV as hex and derives nothing itself. Only "key"
    // and "iv" are read, so the JSON of both "open" and "keys" fits. The tool adds and removes the
    // block padding on its own, and a failure to do so ends in nullopt.
    std::optional<QByteArray> aes256(bool encrypt, const QJsonObject& keys, const QByteArray& data) const {
        const Run result = run(openssl_,
                               {QStringLiteral("enc"), QStringLiteral("-aes-256-cbc"),
                                encrypt ? QStringLiteral("-e") : QStringLiteral("-d"), QStringLiteral("-K"),
                                keys[QStringLiteral("key")].toString(), QStringLiteral("-iv"),
                                keys[QStringLiteral("iv")].toString()},
                               data);
        if (result.exitCode != 0)
            return std::nullopt;
        return result.out;
    }

    // The plain bytes, or the reference's exit code when it refuses the envelope.
    std::variant<QByteArray, int> referenceOpen(const QString& base64, const QString& password) const {
        const Run opened = run(python_, {QStringLiteral("-c"), QString::fromLatin1(kReference),
                                         QStringLiteral("open"), hex(password), base64});
        // The script's code is passed on unchanged so that a test can tell which check refused the
        // envelope; -1 below stands for a failed AES step.
        if (opened.exitCode != 0)
            return opened.exitCode;
        const QJsonObject parts = QJsonDocument::fromJson(opened.out).object();
        const auto plain =
            aes256(false, parts, QByteArray::fromHex(parts[QStringLiteral("cipher")].toString().toLatin1()));
        if (!plain)
            return -1;
        return *plain;
    }

    // fixed is either empty, and the script draws random salts and IV, or holds the encryption
    // salt, HMAC salt and IV as hex in this order. Three more entries bring argv to the length of
    // 6 that the script tests for.
    QByteArray referenceSeal(const QByteArray& plain, const QString& password,
                             const QStringList& fixed = {}) const {
        const QJsonObject keys = python(QStringList{QStringLiteral("keys"), hex(password)} + fixed);
        const auto cipher = aes256(true, keys, plain);
        EXPECT_TRUE(cipher.has_value());
        const Run mac = run(python_, {QStringLiteral("-c"), QString::fromLatin1(kReference),
                                      QStringLiteral("mac"), keys[QStringLiteral("macKey")].toString(),
                                      QString::fromLatin1(cipher.value_or(QByteArray()).toHex())});
        EXPECT_EQ(mac.exitCode, 0);
        auto field = [&](const char* name) {
            return QByteArray::fromHex(keys[QLatin1String(name)].toString().toLatin1());
        };
        // Puts the fields together in the envelope's order, beginning with version 1 and options
        // 1. The MAC is trimmed because print ends it with a line break.
        return QByteArray("\x01\x01") + field("salt") + field("macSalt") + field("iv") +
               cipher.value_or(QByteArray()) + QByteArray::fromHex(mac.out.trimmed());
    }

    QString python_;
    QString openssl_;
};

struct Sample {
    const char* name;
    QString password;
    QString text;
};

// The sizes cover the padding: empty text becomes one block of 16 bytes, the 16-byte text gains a
// whole block of padding and becomes 32, and 500 letters become 512. The non-ASCII password covers
// the cut to the character count.
const Sample kSamples[] = {
    {"empty text, empty password", QString(), QString()},
    {"session-token key", QStringLiteral("9f86d081884c7d65"), QStringLiteral("p@ss w0rd")},
    {"whole block of text", QStringLiteral("Kq7mWx2LpR9tYc3"), QStringLiteral("0123456789abcdef")},
    {"non-ASCII password and text", QStringLiteral("pässwörd"), QStringLiteral("Grüße, 日本語")},
    {"long text", QStringLiteral("secret"), QString(500, QChar(u'z'))},
};

TEST_F(PasswordEnvelopeReferenceTest, referenceOpensWhatWeWrite) {
    for (const Sample& s : kSamples) {
        const auto opened = referenceOpen(CryptoHelper::encrypt(s.text, s.password), s.password);
        // Has to be fatal: reading the bytes from a variant that holds an exit code would throw.
        // The exit code in the message is read only when the check fails.
        ASSERT_TRUE(std::holds_alternative<QByteArray>(opened))
            << s.name << " exit " << std::get<int>(opened);
        EXPECT_EQ(QString::fromUtf8(std::get<QByteArray>(opened)), s.text) << s.name;
    }
}

TEST_F(PasswordEnvelopeReferenceTest, weOpenWhatReferenceWrites) {
    for (const Sample& s : kSamples) {
        // The salts and IV are random in each run, so decrypt must take them from the envelope
        // itself.
        const QString base64 = QString::fromLatin1(referenceSeal(s.text.toUtf8(), s.password).toBase64());
        EXPECT_EQ(CryptoHelper::decrypt(base64, s.password), s.text) << s.name;
    }
}

TEST_F(PasswordEnvelopeReferenceTest, sealIsByteForByteTheReferenceWithTheSameSaltsAndIv) {
    // Must follow the order in which the "keys" command reads its arguments; swapped salts would
    // change both derived keys.
    const QStringList fixed{QString::fromLatin1(kEncryptionSalt.toHex()),
                            QString::fromLatin1(kHmacSalt.toHex()), QString::fromLatin1(kIv.toHex())};
    for (const Sample& s : kSamples)
        EXPECT_EQ(sealFixed(s.text.toUtf8(), s.password).toHex(),
                  referenceSeal(s.text.toUtf8(), s.password, fixed).toHex())
            << s.name;
}

TEST_F(PasswordEnvelopeReferenceTest, storedPasswordsUseTheBuiltInPassPhrase) {
    const QString phrase = QStringLiteral(PELLORIN_PASS_PHRASE);
    // Without a password argument, encrypt and decrypt must use the built-in phrase. Both
    // directions are tested, as values already stored under it have to stay readable.
    const auto opened = referenceOpen(CryptoHelper::encrypt(QStringLiteral("db-pass")), phrase);
    ASSERT_TRUE(std::holds_alternative<QByteArray>(opened));
    EXPECT_EQ(std::get<QByteArray>(opened), QByteArray("db-pass"));
    const QString stored = QString::fromLatin1(referenceSeal("db-pass", phrase).toBase64());
    EXPECT_EQ(CryptoHelper::decrypt(stored), QStringLiteral("db-pass"));
}

// The token has 32 characters, but only the first 16 serve as the password. The receiving side has
// to cut it the same way, or the MAC check fails.
TEST_F(PasswordEnvelopeReferenceTest, wirePasswordOpensOnlyUnderItsTokensFirstSixteenCharacters) {
    const QString token = QStringLiteral("9f86d081884c7d659a2feaa0c55ad015");
    const QString wire = StringEncryption::EncryptString(QStringLiteral("db-pass"), token);
    const auto opened = referenceOpen(wire, token.left(16));
    ASSERT_TRUE(std::holds_alternative<QByteArray>(opened));
    EXPECT_EQ(std::get<QByteArray>(opened), QByteArray("db-pass"));
    // Another password of the same length, so the refusal comes from its content alone.
    const auto other = referenceOpen(wire, QStringLiteral("0123456789abcdef"));
    ASSERT_TRUE(std::holds_alternative<int>(other));
    EXPECT_EQ(std::get<int>(other), 3); // the reference's HMAC refusal
}

} // namespace
