#include "data/password_hash.h"

#include <sodium.h>

#include <stdexcept>

#include "data/db_error.h"

namespace qm::data {

namespace {

void ensureSodium() {
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw DbError(QStringLiteral("La bibliothèque de chiffrement n'a pas pu démarrer."));
}

}  // namespace

bool isPasswordHash(const QString& stored) {
    return stored.startsWith(QLatin1String(crypto_pwhash_STRPREFIX));
}

QString hashPassword(const QString& password) {
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), quint64(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw DbError(QStringLiteral("Mémoire insuffisante pour protéger le mot de passe."));
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString& password, const QString& stored, bool* legacyClear) {
    ensureSodium();
    if (legacyClear)
        *legacyClear = false;
    if (stored.isEmpty())
        return password.isEmpty();
    const QByteArray utf8 = password.toUtf8();
    if (isPasswordHash(stored)) {
        const QByteArray hash = stored.toLatin1();
        return crypto_pwhash_str_verify(hash.constData(), utf8.constData(), quint64(utf8.size())) ==
               0;
    }
    const QByteArray clear = stored.toUtf8();
    const bool same = clear.size() == utf8.size() &&
                      sodium_memcmp(clear.constData(), utf8.constData(), size_t(utf8.size())) == 0;
    if (same && legacyClear)
        *legacyClear = true;
    return same;
}

}  // namespace qm::data
