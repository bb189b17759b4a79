#pragma once

#include <QString>

#include <cstddef>
#include <optional>

// Stored passwords are libsodium Argon2id strings ("$argon2id$v=19$m=...,t=...,p=1$salt$hash"),
// which carry their own salt and cost, so a stored string verifies whatever limits hash new
// ones. Older stores hold clear text; it still verifies until the next save hashes it. All
// operations are reentrant.
class PasswordHasher
{
public:
    struct Limits
    {
        unsigned long long opsLimit;
        std::size_t memLimit;

        // libsodium's interactive cost: tens of milliseconds per hash or check.
        static Limits interactive();
        // The least cost libsodium takes; for tests.
        static Limits minimum();
    };

    PasswordHasher();
    explicit PasswordHasher(Limits limits);

    // A new hash with a fresh salt, or none when libsodium fails (out of memory).
    std::optional<QString> hash(const QString& password) const;

    // True for a string in the hashed form that libsodium can read.
    static bool isHash(const QString& text);

    // Whether the typed password matches the stored one, hashed or clear text (compared
    // exactly, in constant time for equal lengths). An empty stored or typed password never
    // matches.
    static bool verify(const QString& stored, const QString& typed);

private:
    Limits m_limits;
};
