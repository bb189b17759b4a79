/*
 * Builds a small team document and an account for Ann, so that tests can start from known
 * identifiers and names.
 */
#include "ViewsFixture.h"

std::unique_ptr<ZeltoDocument> makeTeamDocument()
{
    auto document = std::make_unique<ZeltoDocument>();
    for (const auto& [id, title] :
         {std::pair{kHome, "Home"}, std::pair{kWork, "Work"}, std::pair{kGarden, "Garden"}}) {
        auto category = std::make_unique<ZeltoCategory>(id);
        category->setTitle(QString::fromLatin1(title));
        document->addCategory(std::move(category));
    }
    for (const auto& [id, name] : {std::pair{kAnn, "Ann"}, std::pair{kBob, "Bob"}}) {
        auto member = std::make_unique<ZeltoUser>(id);
        member->setName(QString::fromLatin1(name));
        member->setEmail(QString::fromLatin1(name).toLower() + QStringLiteral("@example.com"));
        document->addUser(std::move(member));
    }
    // The tags hang on a second task, number 99, so the document knows them while the main task
    // starts with none. It is added first and therefore comes before kTask in document order.
    ZeltoTask* other = document->addTask(std::make_unique<ZeltoTask>(99));
    for (const char* tag : {"Project", "Private", "home"})
        document->tagTaskWithTag(other, QString::fromLatin1(tag));
    ZeltoTask* task = document->addTask(std::make_unique<ZeltoTask>(kTask));
    task->setTitle(QStringLiteral("Paint the fence"));
    document->addTaskToCategory(task, document->categoryForID(kHome));
    document->assignTaskToUser(task, document->userForID(kAnn));
    return document;
}

User annAccount()
{
    // The account is separate from the document's member of the same name; the two share the email
    // address, and the account carries no identifier from the document.
    User user;
    user.setName(QStringLiteral("Ann"));
    user.setEmail(QStringLiteral("ann@example.com"));
    return user;
}
