#pragma once

#include <QString>

// Operator passwords are stored as salted PBKDF2-SHA256 digests,
// "pbkdf2-sha256$<iterations>$<salt, base64>$<digest, base64>". Rows written before that hold
// the password as typed; no typed password starts with the tag, so the two never mix up.
QString HashPassword(const QString& password);
// Whether the stored text is a digest made by HashPassword (any iteration count).
bool IsPasswordHash(const QString& stored);
// A digest is checked by deriving it again; text stored as typed compares as it stands.
bool PasswordMatches(const QString& password, const QString& stored);
