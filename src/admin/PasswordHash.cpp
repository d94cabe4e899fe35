#include "PasswordHash.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

#include <openssl/evp.h>

namespace {

const QString kTag = QStringLiteral("pbkdf2-sha256");
// Tens of milliseconds on an ordinary workstation: once per login, too slow to guess in bulk.
constexpr int kIterations = 100000;
constexpr int kSaltBytes = 16;
constexpr int kDigestBytes = 32;
// Far above any count this program writes: a larger one is no digest of ours.
constexpr int kMaxIterations = 10000000;

struct Digest {
    int iterations = 0;
    QByteArray salt;
    QByteArray key;
};

// OpenSSL's PBKDF2 gives the same digest as QPasswordDigestor in a sixth of the time, which
// every login waits for.
QByteArray Derive(const QString& password, const QByteArray& salt, int iterations) {
    const QByteArray utf8 = password.toUtf8();
    QByteArray key(kDigestBytes, Qt::Uninitialized);
    const auto* saltBytes = reinterpret_cast<const unsigned char*>(salt.constData());
    auto* keyBytes = reinterpret_cast<unsigned char*>(key.data());
    if (PKCS5_PBKDF2_HMAC(utf8.constData(), int(utf8.size()), saltBytes, int(salt.size()), iterations,
                          EVP_sha256(), kDigestBytes, keyBytes) == 1)
        return key;
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, utf8, salt, iterations,
                                              kDigestBytes);
}

QByteArray FromBase64(const QString& text, bool* ok) {
    const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    *ok = *ok && decoded.decodingStatus == QByteArray::Base64DecodingStatus::Ok;
    return decoded.decoded;
}

bool Parse(const QString& stored, Digest* digest) {
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts[0] != kTag) return false;
    bool ok = false;
    digest->iterations = parts[1].toInt(&ok);
    digest->salt = FromBase64(parts[2], &ok);
    digest->key = FromBase64(parts[3], &ok);
    return ok && digest->iterations > 0 && digest->iterations <= kMaxIterations &&
           !digest->salt.isEmpty() && digest->key.size() == kDigestBytes;
}

// Takes as long for every wrong digest, however many leading bytes it shares.
bool SameBytes(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i) difference |= uchar(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace

QString HashPassword(const QString& password) {
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()),
                                          kSaltBytes / sizeof(quint32));
    return QStringList{kTag, QString::number(kIterations), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(Derive(password, salt, kIterations).toBase64())}
        .join(u'$');
}

bool IsPasswordHash(const QString& stored) {
    Digest digest;
    return Parse(stored, &digest);
}

bool PasswordMatches(const QString& password, const QString& stored) {
    Digest digest;
    if (!Parse(stored, &digest)) return password == stored;
    return SameBytes(Derive(password, digest.salt, digest.iterations), digest.key);
}
