#include "AccountList.h"
#include "AssistantPages.h"
#include "AssistantStepView.h"
#include "MailSettingsForm.h"
#include "ProtocolConstants.h"
#include "SetupInformations.h"
#include "StorageSettingsForm.h"

#include <gtest/gtest.h>

using namespace AssistantPages;

namespace {

StorageSettingsForm ownServer()
{
    StorageSettingsForm form;
    form.useDocuments = true;
    form.hosted = false;
    form.address = QStringLiteral("files.example.com");
    form.port = QStringLiteral("2222");
    form.login = QStringLiteral("team");
    form.password = QStringLiteral("s3cret");
    form.folder = QStringLiteral("Docs");
    form.sftp = true;
    return form;
}

User account(const QString& name, const QString& email)
{
    User user;
    user.setName(name);
    user.setEmail(email);
    user.setPassword(name + QStringLiteral("-pw"));
    return user;
}

} // namespace

TEST(StorageSettingsForm, TheDictionaryCarriesEveryKeyWhateverTheSwitches)
{
    struct Case
    {
        const char* what;
        bool useDocuments;
        bool hosted;
        QString port;
        bool sftp;
        int sentPort;
        const char* protocol;
    };
    const Case cases[] = {
        {"own sftp server", true, false, "2222", true, 2222, "sftp"},
        {"own ftp server", true, false, "21", false, 21, "ftp"},
        {"hosted: the empty port goes as 0", true, true, "", false, 0, "ftp"},
        {"documents off", false, false, "2222", true, 2222, "sftp"},
        {"a port that is not a number", true, false, "port", false, 0, "ftp"},
        {"digits then text", true, false, "21x", false, 21, "ftp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StorageSettingsForm form = ownServer();
        form.useDocuments = c.useDocuments;
        form.hosted = c.hosted;
        form.port = c.port;
        form.sftp = c.sftp;
        const QVariantMap info = form.toFtpInfo();
        EXPECT_EQ(info.size(), 8);
        EXPECT_EQ(info.value("enableDocumentFiles"), QVariant(c.useDocuments));
        EXPECT_EQ(info.value("useVUZOFtpServer"), QVariant(c.hosted));
        EXPECT_EQ(info.value("ftpServerPort"), QVariant(c.sentPort));
        EXPECT_EQ(info.value("ftpServerProtocol"), QVariant(QString::fromLatin1(c.protocol)));
        // The texts go as typed, also when their fields are disabled.
        EXPECT_EQ(info.value("ftpServerAddress"), QVariant("files.example.com"));
        EXPECT_EQ(info.value("ftpServerLogin"), QVariant("team"));
        EXPECT_EQ(info.value("ftpServerPassword"), QVariant("s3cret"));
        EXPECT_EQ(info.value("ftpServerRemoteDirectory"), QVariant("Docs"));
    }
}

TEST(StorageSettingsForm, ReceivedSettingsFillTheControls)
{
    const StorageSettingsForm own = StorageSettingsForm::fromFtpInfo(ownServer().toFtpInfo());
    EXPECT_EQ(own, ownServer());

    const StorageSettingsForm hosted = StorageSettingsForm::fromFtpInfo(
        {{"enableDocumentFiles", true}, {"useVUZOFtpServer", true}, {"ftpServerPort", 22}});
    EXPECT_TRUE(hosted.hosted);
    EXPECT_TRUE(hosted.port.isEmpty());
    EXPECT_TRUE(hosted.login.isEmpty());
    EXPECT_FALSE(hosted.sftp);

    const StorageSettingsForm bare = StorageSettingsForm::fromFtpInfo({});
    EXPECT_FALSE(bare.useDocuments);
    EXPECT_FALSE(bare.hosted);
    EXPECT_EQ(bare.port, QStringLiteral("0"));
    EXPECT_FALSE(bare.sftp);
}

TEST(StorageSettingsForm, EnablingFollowsTheDocumentsSwitchThenTheChoice)
{
    struct Case
    {
        bool useDocuments;
        bool hosted;
        bool choice;
        bool ownFields;
    };
    const Case cases[] = {
        {false, false, false, false},
        {false, true, false, false},
        {true, true, true, false},
        {true, false, true, true},
    };
    for (const Case& c : cases) {
        StorageSettingsForm form;
        form.useDocuments = c.useDocuments;
        form.hosted = c.hosted;
        EXPECT_EQ(form.choiceEnabled(), c.choice) << c.useDocuments << c.hosted;
        EXPECT_EQ(form.ownServerFieldsEnabled(), c.ownFields) << c.useDocuments << c.hosted;
    }
}

TEST(MailSettingsForm, EveryKeyGoesAndAMissingSenderShowsEmpty)
{
    MailSettingsForm form;
    form.address = QStringLiteral("mail.example.com");
    form.port = QStringLiteral("587");
    form.username = QStringLiteral("ann");
    form.password = QStringLiteral("mail-pw");
    form.useTLS = true;
    const QVariantMap info = form.toSmtpInfo();
    EXPECT_EQ(info.size(), 8);
    EXPECT_EQ(info.value("useEmailService"), QVariant(false));
    EXPECT_EQ(info.value("smtpServerPort"), QVariant(587));
    EXPECT_EQ(info.value("smtpServerFrom"), QVariant(QString()));
    EXPECT_EQ(info.value("smtpUseAuth"), QVariant(false));
    EXPECT_EQ(info.value("smtpUseTLS"), QVariant(true));
    EXPECT_EQ(MailSettingsForm::fromSmtpInfo(info), form);

    QVariantMap noSender = info;
    noSender.remove("smtpServerFrom");
    EXPECT_TRUE(MailSettingsForm::fromSmtpInfo(noSender).from.isEmpty());
}

TEST(AssistantPages, LeavingTheAdministratorPageForwardChecksInOrder)
{
    const AdminFields complete{"Ann", "ann@example.com", "pw", "pw"};
    struct Case
    {
        Page from;
        Page to;
        AdminFields fields;
        std::optional<QString> refusal;
    };
    const Case cases[] = {
        {Admin, Users, complete, std::nullopt},
        {Admin, Users, {"Ann", "", "", ""}, "You must enter an email address"},
        {Admin, Users, {"Ann", "ann@example.com", "", "pw"}, "You must enter a password"},
        {Admin,
         Users,
         {"Ann", "ann@example.com", "pw", "pq"},
         "You need to confirm your password."},
        {Admin, Users, {"", "ann@example.com", "pw", "pw"}, std::nullopt},
        {Admin, Finish, {"", "", "", ""}, "You must enter an email address"},
        {Admin, About, {"", "", "", ""}, std::nullopt},
        {About, Admin, {"", "", "", ""}, std::nullopt},
        {Users, AssistantPages::Setup, {"", "", "", ""}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(refusal(c.from, c.to, c.fields), c.refusal) << c.from << "->" << c.to;
}

TEST(AssistantPages, NextAndPreviousButtons)
{
    EXPECT_TRUE(adminNextEnabled({"Ann", "ann@example.com", "pw", "pw"}));
    EXPECT_FALSE(adminNextEnabled({"Ann", "ann@example.com", "pw", ""}));
    EXPECT_FALSE(adminNextEnabled({"", "ann@example.com", "pw", "pw"}));
    // Differing passwords are the page change's to refuse, not the button's.
    EXPECT_TRUE(adminNextEnabled({"Ann", "ann@example.com", "pw", "other"}));

    const bool previous[] = {false, true, true, true, true, true, false};
    for (int page = About; page < Count; ++page)
        EXPECT_EQ(previousEnabled(Page(page)), previous[page]) << page;
}

TEST(AssistantStepView, WithTheMailPageCurrentFourStepsAreDone)
{
    using State = AssistantStepView::StepState;
    const State expected[] = {State::Done,    State::Done,  State::Done, State::Done,
                              State::Current, State::Later, State::Later};
    for (int step = About; step < Count; ++step)
        EXPECT_EQ(AssistantStepView::stateOf(step, Smtp), expected[step]) << step;
}

TEST(SetupInformations, TheAdministratorComesLastWithEveryRight)
{
    const QList<User> accounts{account("Bob", "bob@example.com"), account("Cy", "cy@example.com")};
    const QVariantMap body = buildSetupInformations(
        accounts, {"Ann", "ann@example.com", "ann-pw", "ann-pw"}, ownServer(), MailSettingsForm());
    EXPECT_EQ(body.keys(), (QStringList{"ftpInfo", "smtpInfo", "userList"}));
    const QVariantList users = body.value("userList").toList();
    ASSERT_EQ(users.size(), 3);
    EXPECT_EQ(users[0].toMap().value("email"), QVariant("bob@example.com"));
    EXPECT_EQ(users[0].toMap().value("password"), QVariant("Bob-pw"));
    EXPECT_EQ(users[1].toMap().value("email"), QVariant("cy@example.com"));

    const User admin = User::initFromDictionnary(users[2].toMap());
    EXPECT_EQ(admin.name(), QStringLiteral("Ann"));
    EXPECT_EQ(admin.email(), QStringLiteral("ann@example.com"));
    EXPECT_EQ(users[2].toMap().value("password"), QVariant("ann-pw"));
    EXPECT_TRUE(admin.isAdmin());
    EXPECT_TRUE(admin.canEditAllTask());
    EXPECT_EQ(admin.rights().size(), 8);
    for (const QVariant& right : admin.rights())
        EXPECT_TRUE(right.toBool());
    EXPECT_EQ(admin.settings(), User().settings());

    EXPECT_EQ(body.value("ftpInfo").toMap(), ownServer().toFtpInfo());
    EXPECT_EQ(body.value("smtpInfo").toMap().size(), 8);
}

TEST(AccountList, EmailCheckAndRekeying)
{
    AccountList list;
    list.insert(account("Bob", "bob@example.com"));
    list.insert(account("Cy", "cy@example.com"));
    const QString own = QStringLiteral("ann@example.com");
    struct Case
    {
        const char* email;
        bool isNew;
        const char* edited;
        bool valid;
    };
    const Case cases[] = {
        {"dee@example.com", true, "", true},
        {"bob@example.com", true, "", false},
        {"ann@example.com", true, "", false},
        {"Bob@example.com", true, "", true},
        {"bob@example.com", false, "bob@example.com", true},
        {"cy@example.com", false, "bob@example.com", false},
        {"ann@example.com", false, "bob@example.com", false},
        {"bobby@example.com", false, "bob@example.com", true},
        // The administrator's own account keeps its e-mail.
        {"ann@example.com", false, "ann@example.com", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list.emailIsValid(c.email, c.isNew, c.edited, own), c.valid) << c.email;

    list.rekey(QStringLiteral("bob@example.com"), account("Bob", "robert@example.com"));
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.at(0).email(), QStringLiteral("robert@example.com"));
    EXPECT_FALSE(list.contains(QStringLiteral("bob@example.com")));
    list.remove(QStringLiteral("cy@example.com"));
    EXPECT_EQ(list.count(), 1);
}
