/*
 * Checks the nine permission answers of a User, its conversion to and from a dictionary form, and
 * how an update changes an existing account. Accounts come either from the default constructor or
 * from a form, and the two starting points differ: the first grants most rights, while the second
 * holds just what the form states. The permission tests compare all answers in one list, whose
 * order is fixed by a shared helper.
 */
#include "User.h"
#include "ProtocolConstants.h"

#include <gtest/gtest.h>

namespace {
QDateTime at(int hour)
{
    return QDateTime(QDate(2026, 3, 1), QTime(hour, 0), Qt::UTC);
}

// The order matters to callers: the edit-all and admin answers come last, so the expected list for
// a fresh account ends in two false values.
QList<bool> predicates(const User& user)
{
    return {user.canCreateCategory(), user.canDeleteCategory(), user.canEditCategory(),
            user.canAddTask(),        user.canDeleteTask(),     user.canAssignTask(),
            user.canSeeOtherMember(), user.canEditAllTask(),    user.isAdmin()};
}
} // namespace

TEST(User, FreshAccountHasEveryRightButEditAllAndIsNoAdmin)
{
    const User user;
    EXPECT_EQ(predicates(user),
              (QList<bool>{true, true, true, true, true, true, true, false, false}));
    EXPECT_EQ(user.settings().size(), 6);
    for (const QVariant& on : user.settings())
        EXPECT_TRUE(on.toBool());
    EXPECT_TRUE(user.attributes().isEmpty());
    EXPECT_TRUE(user.commentFlags().isEmpty());
    EXPECT_EQ(user.password(), QStringLiteral(""));
}

TEST(User, FormWithEmailAloneHasNoRightsAndNoSettings)
{
    const User user = User::initFromDictionnary({{"email", QStringLiteral("a@b.c")}});
    // Rights absent from a form count as refused, so reading an incomplete form never falls back
    // to the defaults of a new account.
    EXPECT_EQ(predicates(user), QList<bool>(9, false));
    EXPECT_TRUE(user.settings().isEmpty());
    EXPECT_EQ(user.email(), QStringLiteral("a@b.c"));
    EXPECT_EQ(user.name(), QStringLiteral(""));
}

TEST(User, PasswordIsWrittenOnlyOnRequestAndKeptWhenAChangeLeavesItEmpty)
{
    User user;
    user.setEmail(QStringLiteral("ann@example.com"));
    user.setPassword(QStringLiteral("secret"));
    user.attributes().insert(kUserAttributesIsAdmin, true);
    user.commentFlags().insert(77, at(9));

    const QVariantMap without = user.toDictionnaryWithPassword(false);
    // The key stays in the form even when the password is withheld, with an empty string as its
    // value. The update further down reads such an empty value as "keep the old one".
    ASSERT_TRUE(without.contains("password"));
    EXPECT_EQ(without.value("password"), QVariant(QStringLiteral("")));
    const User received = User::initFromDictionnary(without);
    EXPECT_TRUE(received.isEqual(user));
    EXPECT_EQ(received.password(), QStringLiteral(""));
    EXPECT_TRUE(received.isAdmin());
    EXPECT_EQ(received.commentFlags().value(77), at(9));

    const User copy = User::initFromDictionnary(user.toDictionnaryWithPassword(true));
    EXPECT_EQ(copy.toDictionnaryWithPassword(true), user.toDictionnaryWithPassword(true));

    user.updateWithDictionnary(
        {{"email", QStringLiteral("ann@example.com")}, {"password", QStringLiteral("")}});
    EXPECT_EQ(user.password(), QStringLiteral("secret"));
    user.updateWithDictionnary({{"password", qint64(5)}});
    EXPECT_EQ(user.password(), QStringLiteral("secret")) << "a non-string password is absent";
    user.updateWithDictionnary({{"password", QStringLiteral("new")}});
    EXPECT_EQ(user.password(), QStringLiteral("new"));
    // Unlike the password, missing rights are not kept: none of the three updates carried a
    // "rights" entry, so those granted at construction are gone.
    EXPECT_TRUE(user.rights().isEmpty()) << "an update replaces the rights";
}

TEST(User, EqualityIsTheExactEmail)
{
    User a, b;
    a.setEmail(QStringLiteral("Ann@example.com"));
    b.setEmail(QStringLiteral("ann@example.com"));
    EXPECT_FALSE(a.isEqual(b));
    b.setEmail(a.email());
    b.setName(QStringLiteral("other"));
    EXPECT_TRUE(a.isEqual(b));
}

TEST(User, CommentFlagsLaterPairWinsAndBadPairsAreSkipped)
{
    // Seven entries go in and two survive. Identifier 5 occurs twice, so at(2) replaces at(1). The
    // entries for 6 (no date), "7" (text as identifier), 8 (text as date) and the bare string are
    // skipped. The largest quint64 must come through without being cut or turned negative.
    const User user = User::initFromDictionnary(
        {{"commentFlags",
          QVariantList{QVariantList{qint64(5), at(1)}, QVariantList{qint64(5), at(2)},
                       QVariantList{qint64(6)}, QVariantList{QStringLiteral("7"), at(3)},
                       QVariantList{qint64(8), QStringLiteral("x")}, QStringLiteral("junk"),
                       QVariantList{std::numeric_limits<quint64>::max(), at(4)}}}});
    EXPECT_EQ(user.commentFlags().size(), 2);
    EXPECT_EQ(user.commentFlags().value(5), at(2));
    EXPECT_EQ(user.commentFlags().value(std::numeric_limits<quint64>::max()), at(4));
}

TEST(User, RightsReadTheBooleanValueOfAnyNumber)
{
    // The integer 1 and the floating-point 1.0 both grant a right, while the text "YES" and a list
    // holding true do not.
    const User user = User::initFromDictionnary(
        {{"rights", QVariantMap{{kUserRightsCanAddTask, qint64(1)},
                                {kUserRightsCanDeleteTask, QStringLiteral("YES")},
                                {kUserRightsCanEditAllTask, 1.0}}},
         {"attributes", QVariantMap{{kUserAttributesIsAdmin, QVariantList{true}}}}});
    EXPECT_TRUE(user.canAddTask());
    EXPECT_FALSE(user.canDeleteTask());
    EXPECT_TRUE(user.canEditAllTask());
    EXPECT_FALSE(user.isAdmin());
}
