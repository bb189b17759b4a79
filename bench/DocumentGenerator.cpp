/*
 * Builds a synthetic document of members, categories and tasks from a seeded pseudo-random state
 * and a fixed clock. The small text helpers all draw from that one state, so adding, dropping or
 * moving a draw changes everything generated after it. generate makes members and categories
 * first, because tasks refer to them by index, then fills each task before handing it to the
 * document and links it afterwards. Identifiers come from a counter and clock that ZeltoDocument
 * holds statically, so calls to generate must not overlap.
 */
#include "DocumentGenerator.h"

#include "ProtocolConstants.h"
#include "ZeltoDocument.h"

#include <QDateTime>

#include <algorithm>

namespace {

// A fixed instant, so that identifiers and dates do not depend on when the bench runs.
constexpr qint64 kBaseSeconds = 1705309200; // 2024-01-15T09:00:00Z
constexpr qint64 kDay = 24 * 3600;

// Mostly plain English, with the accents, ampersands and angle brackets real notes carry so
// that the coder's escaping and UTF-8 paths are measured too.
const QStringList kWords = {
    QStringLiteral("review"),      QStringLiteral("update"),    QStringLiteral("the"),
    QStringLiteral("release"),     QStringLiteral("notes"),     QStringLiteral("before"),
    QStringLiteral("client"),      QStringLiteral("meeting"),   QStringLiteral("and"),
    QStringLiteral("send"),        QStringLiteral("draft"),     QStringLiteral("to"),
    QStringLiteral("marketing"),   QStringLiteral("budget"),    QStringLiteral("for"),
    QStringLiteral("next"),        QStringLiteral("quarter"),   QStringLiteral("check"),
    QStringLiteral("server"),      QStringLiteral("logs"),      QStringLiteral("after"),
    QStringLiteral("deployment"),  QStringLiteral("prepare"),   QStringLiteral("slides"),
    QStringLiteral("with"),        QStringLiteral("latest"),    QStringLiteral("figures"),
    QStringLiteral("call"),        QStringLiteral("supplier"),  QStringLiteral("about"),
    QStringLiteral("delayed"),     QStringLiteral("invoice"),   QStringLiteral("fix"),
    QStringLiteral("crash"),       QStringLiteral("when"),      QStringLiteral("opening"),
    QStringLiteral("attachments"), QStringLiteral("a"),         QStringLiteral("new"),
    QStringLiteral("design"),      QStringLiteral("of"),        QStringLiteral("login"),
    QStringLiteral("screen"),      QStringLiteral("is"),        QStringLiteral("needed"),
    QStringLiteral("we"),          QStringLiteral("should"),    QStringLiteral("agree"),
    QStringLiteral("on"),          QStringLiteral("schedule"),  QStringLiteral("translate"),
    QStringLiteral("manual"),      QStringLiteral("into"),      QStringLiteral("German"),
    QStringLiteral("café"),        QStringLiteral("résumé"),    QStringLiteral("naïve"),
    QStringLiteral("Zürich"),      QStringLiteral("R&D"),       QStringLiteral("Q&A"),
    QStringLiteral("<urgent>"),    QStringLiteral("\"final\""), QStringLiteral("it's"),
    QStringLiteral("backup"),      QStringLiteral("database"),  QStringLiteral("weekly"),
    QStringLiteral("report"),      QStringLiteral("customer"),  QStringLiteral("feedback"),
    QStringLiteral("survey"),      QStringLiteral("contract"),  QStringLiteral("renewal"),
    QStringLiteral("office"),      QStringLiteral("move"),      QStringLiteral("printer"),
    QStringLiteral("training"),    QStringLiteral("session"),   QStringLiteral("interns"),
};

// Paired with the last names this gives 16 x 12 = 192 different full names.
const QStringList kFirstNames = {
    QStringLiteral("Alice"), QStringLiteral("Bruno"),  QStringLiteral("Chloé"),
    QStringLiteral("David"), QStringLiteral("Élodie"), QStringLiteral("Farid"),
    QStringLiteral("Greta"), QStringLiteral("Hiro"),   QStringLiteral("Inès"),
    QStringLiteral("Jonas"), QStringLiteral("Karin"),  QStringLiteral("Luis"),
    QStringLiteral("Maya"),  QStringLiteral("Nils"),   QStringLiteral("Olga"),
    QStringLiteral("Pablo"),
};

const QStringList kLastNames = {
    QStringLiteral("Martin"),   QStringLiteral("Müller"), QStringLiteral("Rossi"),
    QStringLiteral("García"),   QStringLiteral("Dubois"), QStringLiteral("Tanaka"),
    QStringLiteral("Novak"),    QStringLiteral("Jensen"), QStringLiteral("O'Brien"),
    QStringLiteral("Kowalski"), QStringLiteral("Silva"),  QStringLiteral("Larsen"),
};

const QStringList kCategoryNames = {
    QStringLiteral("Marketing"), QStringLiteral("Engineering"), QStringLiteral("Sales"),
    QStringLiteral("Support"),   QStringLiteral("Finance"),     QStringLiteral("Office"),
    QStringLiteral("Design"),    QStringLiteral("Operations"),  QStringLiteral("Legal"),
    QStringLiteral("Hiring"),
};

// There are 24 different tags, the most a task shape may ask for: distinct could not find a 25th.
const QStringList kTags = {
    QStringLiteral("urgent"),   QStringLiteral("later"),     QStringLiteral("waiting"),
    QStringLiteral("phone"),    QStringLiteral("email"),     QStringLiteral("errand"),
    QStringLiteral("review"),   QStringLiteral("blocked"),   QStringLiteral("idea"),
    QStringLiteral("bug"),      QStringLiteral("feature"),   QStringLiteral("customer"),
    QStringLiteral("internal"), QStringLiteral("Q3"),        QStringLiteral("Q4"),
    QStringLiteral("travel"),   QStringLiteral("budget"),    QStringLiteral("docs"),
    QStringLiteral("design"),   QStringLiteral("release"),   QStringLiteral("meeting"),
    QStringLiteral("R&D"),      QStringLiteral("personnel"), QStringLiteral("légal"),
};

QDateTime at(qint64 seconds)
{
    // Whole seconds in UTC: the only dates the property list format carries unchanged.
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

} // namespace

// The state runs on from one generate call to the next, so a second document from the same
// generator differs from the first.
DocumentGenerator::DocumentGenerator(quint64 seed) : m_state(seed) {}

// splitmix64: the standard library's distributions differ between implementations, and the
// document must be the same everywhere.
quint64 DocumentGenerator::next()
{
    // The state itself only moves by the constant, wrapping modulo 2^64; the mixing below works on
    // a copy.
    quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Gives 0 to bound - 1, so below(5) is 0 to 4. The bound must be positive: zero would divide by
// zero. Each call uses up one draw, even below(1), which can only be 0.
int DocumentGenerator::below(int bound)
{
    return int(next() % quint64(bound));
}

// Draws again whenever an index is already chosen, so count must not exceed bound or the loop
// never ends. The result keeps the order of drawing, which generate uses to pick a task's creator
// and last editor.
QList<int> DocumentGenerator::distinct(int count, int bound)
{
    QList<int> chosen;
    while (chosen.size() < count) {
        const int index = below(bound);
        if (!chosen.contains(index))
            chosen.append(index);
    }
    return chosen;
}

// Words may repeat, as each is picked independently. A count of zero gives an empty string, which
// the callers that capitalize the first character must avoid.
QString DocumentGenerator::words(int count)
{
    QString text;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += QLatin1Char(' ');
        text += pick(kWords);
    }
    return text;
}

// Takes 6 to 15 words, so there is a first character to raise. One without an upper case, such as
// the '<' of "<urgent>", stays as it is.
QString DocumentGenerator::sentence()
{
    QString text = words(6 + below(10));
    text[0] = text[0].toUpper();
    text += chance(15) ? QLatin1Char('?') : QLatin1Char('.');
    return text;
}

// Separators go only between sentences; a line break now and then makes some descriptions span
// several lines.
QString DocumentGenerator::sentences(int count)
{
    QString text;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += chance(20) ? QLatin1Char('\n') : QLatin1Char(' ');
        text += sentence();
    }
    return text;
}

// Takes 3 to 7 words and, unlike a sentence, gets no closing mark.
QString DocumentGenerator::title()
{
    QString text = words(3 + below(5));
    text[0] = text[0].toUpper();
    return text;
}

std::unique_ptr<ZeltoDocument> DocumentGenerator::generate(int taskCount, const TaskShape& shape)
{
    // Both must come before the first identifier is generated, or identifiers would depend on
    // earlier documents and on the time of the run.
    ZeltoDocument::resetObjectIDCounter();
    ZeltoDocument::setObjectIDClock([] { return kBaseSeconds; });

    auto document = std::make_unique<ZeltoDocument>();

    // One member for 40 tasks, within limits: 1000 tasks give 25 members, 10000 give 250, and 100
    // would give 2 but are raised to 8.
    const int userCount = std::clamp(taskCount / 40, 8, 250);
    QList<ZeltoUser*> users;
    for (int i = 0; i < userCount; ++i) {
        const QString& first = kFirstNames[i % kFirstNames.size()];
        // The last name changes once the first names are used up: member 17 is Bruno (17 % 16 = 1)
        // Müller (17 / 16 = 1). From member 192 on the full names repeat.
        const QString& last = kLastNames[(i / kFirstNames.size()) % kLastNames.size()];
        auto user = std::make_unique<ZeltoUser>(ZeltoDocument::generateNewObjectID());
        user->setName(first + QLatin1Char(' ') + last);
        // The document indexes members by e-mail, so each address must be unique.
        user->setEmail(
            QStringLiteral("%1.%2.%3@example.com").arg(first.toLower(), last.toLower()).arg(i));
        users.append(document->addUser(std::move(user)));
    }

    // 1000 tasks give 20 categories and 10000 give 200; fewer than 300 tasks still give 6.
    const int categoryCount = std::clamp(taskCount / 50, 6, 200);
    QList<ZeltoCategory*> categories;
    for (int i = 0; i < categoryCount; ++i) {
        auto category = std::make_unique<ZeltoCategory>(ZeltoDocument::generateNewObjectID());
        // The year moves on after each pass through the ten names, which keeps titles distinct:
        // category 25 is "Office 2026".
        category->setTitle(QStringLiteral("%1 %2")
                               .arg(kCategoryNames[i % kCategoryNames.size()])
                               .arg(2024 + i / kCategoryNames.size()));
        categories.append(document->addCategory(std::move(category)));
    }

    for (int i = 0; i < taskCount; ++i) {
        auto task = std::make_unique<ZeltoTask>(ZeltoDocument::generateNewObjectID());
        task->setTitle(title());
        // Both limits are included: 2 and 4 give 2 + below(3), so 2 to 4 sentences. The maximum
        // must not be less than the minimum.
        task->setDescription(
            sentences(shape.minSentences + below(shape.maxSentences - shape.minSentences + 1)));
        // Creation falls within the 180 days up to the base instant, and the modification less
        // than 30 days after it, so the latter may lie past the base instant.
        const qint64 created = kBaseSeconds - below(180) * kDay - below(int(kDay));
        const qint64 modified = created + below(30) * kDay + below(int(kDay));
        // Whole days are added, so the due date keeps the modification's time of day and never
        // precedes it.
        task->setDate(at(modified + below(60) * kDay));
        task->setNoDueDate(chance(10));
        task->setNoDueTime(chance(60));
        // Gives 0 to 3.5 in steps of a half, values a float holds exactly.
        task->setPriority(float(below(4)) + (chance(20) ? 0.5f : 0.0f));
        task->setDone(chance(30));
        task->setFlagged(chance(10));
        if (chance(10))
            task->addDocumentFile(QStringLiteral("attachment-%1.pdf").arg(i));

        QStringList tags;
        for (int index :
             distinct(shape.minTags + below(shape.maxTags - shape.minTags + 1), int(kTags.size())))
            tags.append(kTags[index]);
        // addTask links these names to the document's tags, creating the missing ones.
        task->setTags(tags);

        // Needs at least one member, since the first and last are read below, and no more than
        // userCount, which is never under 8. With a single member, creator and last editor are the
        // same.
        const QList<int> members = distinct(shape.members, userCount);
        // A reference into the task, so the attributes have to be filled in before the task is
        // moved into the document.
        QVariantMap& attributes = task->attributes();
        attributes.insert(kZeltoTaskCreationDateAttribute, at(created));
        attributes.insert(kZeltoTaskCreationUserAttribute, users[members[0]]->ID());
        attributes.insert(kZeltoTaskModificationDateAttribute, at(modified));
        attributes.insert(kZeltoTaskModificationUserAttribute, users[members.last()]->ID());
        // Completion counts as the last modification: same instant, same member.
        if (task->done()) {
            attributes.insert(kZeltoTaskCompletedDateAttribute, at(modified));
            attributes.insert(kZeltoTaskCompletedUserAttribute, users[members.last()]->ID());
        }

        // The document owns the task from here on, and the links below go through the returned
        // pointer because the local one has been moved from.
        ZeltoTask* added = document->addTask(std::move(task));
        // The shape may ask for at most categoryCount categories, which is never under 6.
        for (int index : distinct(shape.categories, categoryCount))
            document->addTaskToCategory(added, categories[index]);
        for (int index : members)
            document->assignTaskToUser(added, users[index]);

        // Chosen by index, not drawn, so that the busy shape makes the same bytes as before.
        const int comments = i % shape.commentedEvery == 0 ? shape.comments : 0;
        for (int c = 0; c < comments; ++c) {
            auto comment = std::make_unique<ZeltoTaskComment>();
            comment->setID(ZeltoDocument::generateNewObjectID());
            // Authors take turns: with three members, the fourth comment is the first member's
            // again.
            comment->setUserID(users[members[c % members.size()]]->ID());
            comment->setText(sentences(1 + below(3)));
            // The random part can outweigh the hourly step, so dates need not rise with c: the
            // first comment may fall 1 + 20 hours after creation and the second 2 + 1.
            comment->setDate(at(created + (c + 1) * 3600 + below(int(kDay))));
            document->commentTaskWithComment(added, std::move(comment));
        }
    }

    // Takes the fixed clock out again, as it would otherwise outlive this call in ZeltoDocument's
    // static state. The counter is not reset, so identifiers generated later continue from it.
    ZeltoDocument::setObjectIDClock({});
    return document;
}
