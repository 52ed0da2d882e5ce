#pragma once

#include <QString>

namespace qm::data {

// Argon2id password hashes (libsodium's self-describing string form).
QString hashPassword(const QString& password);
// Constant-time check against a stored hash. A stored value that is not a hash is an older clear
// password: `legacyClear` tells the caller to re-hash it after a successful check.
bool verifyPassword(const QString& password, const QString& stored, bool* legacyClear = nullptr);
bool isPasswordHash(const QString& stored);

}  // namespace qm::data
