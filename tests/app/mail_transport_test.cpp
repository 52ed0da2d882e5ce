#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <map>
#include <optional>

#include "app/eml_mail_transport.h"
#include "app/mail_message.h"
#include "app/secret_store.h"
#include "app/smtp_mail_transport.h"
#include "data/connection.h"
#include "support/test_database.h"

using namespace qm::app;
using qm::core::MailAttachment;
using qm::core::MailMessage;

namespace {

// Secrets kept in memory; can be made to fail like a session without keyring.
class MemorySecretStore : public SecretStore {
public:
    std::optional<QString> read(const QString& key, QString* error) override {
        if (error)
            *error = failure;
        if (!failure.isEmpty() || !values.count(key))
            return std::nullopt;
        return values[key];
    }
    bool write(const QString& key, const QString& value, QString* error) override {
        if (!failure.isEmpty()) {
            if (error)
                *error = failure;
            return false;
        }
        values[key] = value;
        return true;
    }
    bool remove(const QString& key, QString*) override {
        values.erase(key);
        return failure.isEmpty();
    }
    std::map<QString, QString> values;
    QString failure;
};

QByteArray pdfBytes() {
    QByteArray pdf = "%PDF-1.4\n% relevé\n";
    for (int i = 0; i < 300; ++i) pdf += char(i % 256);
    return pdf + "\n%%EOF\n";
}

MailMessage statement(const QString& pdfPath) {
    MailMessage m;
    m.from = QStringLiteral("CSE Exemple <cse@exemple.fr>");
    m.to = {QStringLiteral("adherent@exemple.fr")};
    m.cc = {QStringLiteral("Trésorier <tresorier@exemple.fr>")};
    m.subject = QStringLiteral("Décompte de votre inscription – été 2024");
    m.body = QStringLiteral("Bonjour,\n\nVeuillez trouver votre décompte.\n.\nÀ bientôt");
    m.attachments.push_back({pdfPath, QStringLiteral("Décompte CE.pdf"), QString()});
    return m;
}

bool run(const QString& program, const QStringList& args, const QString& dir) {
    QProcess p;
    p.setWorkingDirectory(dir);
    p.start(program, args);
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A certificate authority made for the test, and server certificates signed by it.
class TestPki {
public:
    explicit TestPki(const QString& dir) : dir_(dir) {}
    bool makeAuthority() {
        return run(QStringLiteral("openssl"),
                   {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                    "-nodes", "-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj",
                    "/CN=Quilmera Test CA", "-addext", "basicConstraints=critical,CA:TRUE",
                    "-addext", "keyUsage=critical,keyCertSign,cRLSign"},
                   dir_);
    }
    bool makeServer(const QString& name, const QString& altNames) {
        QFile ext(QDir(dir_).filePath(name + ".ext"));
        if (!ext.open(QIODevice::WriteOnly))
            return false;
        ext.write(("subjectAltName=" + altNames +
                   "\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n")
                      .toUtf8());
        ext.close();
        return run(QStringLiteral("openssl"),
                   {"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                    "-keyout", name + ".key", "-out", name + ".csr", "-subj", "/CN=" + name},
                   dir_) &&
               run(QStringLiteral("openssl"),
                   {"x509", "-req", "-in", name + ".csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                    "-CAcreateserial", "-out", name + ".pem", "-days", "2", "-extfile",
                    name + ".ext"},
                   dir_);
    }
    QString path(const QString& file) const { return QDir(dir_).filePath(file); }

private:
    QString dir_;
};

// The loopback SMTP server of tests/app/helpers, started for one test.
class SmtpServer {
public:
    ~SmtpServer() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    bool start(const TestPki& pki, const QString& cert, bool implicit, bool starttls = true) {
        out_ = dir_.path();
        QStringList args = {QStringLiteral(QM_SOURCE_DIR "/tests/app/helpers/smtp_test_server.py"),
                            "--cert",
                            pki.path(cert + ".pem"),
                            "--key",
                            pki.path(cert + ".key"),
                            "--out",
                            out_,
                            "--port-file",
                            dir_.filePath("port"),
                            "--user",
                            "cse@exemple.fr",
                            "--password",
                            "bon-mot-de-passe"};
        if (implicit)
            args << "--implicit";
        if (!starttls)
            args << "--no-starttls";
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral("python3"), args);
        if (!process_.waitForStarted(10000))
            return false;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000) {
            QFile f(dir_.filePath("port"));
            if (f.open(QIODevice::ReadOnly)) {
                port_ = f.readAll().trimmed().toInt();
                return port_ > 0;
            }
            QThread::msleep(20);
        }
        return false;
    }
    int port() const { return port_; }
    QJsonObject message(int n) const {
        QFile f(QDir(out_).filePath(QStringLiteral("message-%1.json").arg(n)));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(f.readAll()).object();
    }
    QStringList events() const {
        QFile f(QDir(out_).filePath("events.jsonl"));
        QStringList out;
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& line : f.readAll().split('\n'))
                if (!line.isEmpty())
                    out << QJsonDocument::fromJson(line).object().value("event").toString();
        return out;
    }

private:
    QTemporaryDir dir_;
    QString out_;
    QProcess process_;
    int port_ = 0;
};

class SmtpTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
            GTEST_SKIP() << "python3 and openssl are needed for the SMTP server of the test";
        ASSERT_TRUE(pki.makeAuthority());
        ASSERT_TRUE(pki.makeServer(QStringLiteral("localhost"),
                                   QStringLiteral("DNS:localhost,IP:127.0.0.1")));
        pdf = dir.filePath(QStringLiteral("releve.pdf"));
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pdfBytes());
        secrets.values[kMailPasswordKey] = QStringLiteral("bon-mot-de-passe");
    }
    SmtpMailTransport transport(const QString& host, int port, SmtpAccount::Tls tls,
                                bool trustTestAuthority = true) {
        SmtpAccount account;
        account.server = host;
        account.port = port;
        account.username = QStringLiteral("cse@exemple.fr");
        account.from = QStringLiteral("cse@exemple.fr");
        account.tls = tls;
        SmtpMailTransport t([account] { return account; }, secrets);
        if (trustTestAuthority)
            t.setCaBundle(pki.path(QStringLiteral("ca.pem")));
        t.setTimeoutSeconds(15);
        return t;
    }

    QTemporaryDir dir;
    TestPki pki{dir.path()};
    QString pdf;
    MemorySecretStore secrets;
};

}  // namespace

TEST_F(SmtpTest, StartTlsDeliversTheMessageWithItsAttachment) {
    SmtpServer server;
    ASSERT_TRUE(server.start(pki, QStringLiteral("localhost"), false));
    SmtpMailTransport t =
        transport(QStringLiteral("localhost"), server.port(), SmtpAccount::Tls::ByPort);
    QString error;
    ASSERT_TRUE(t.send(statement(pdf), &error)) << qPrintable(error);

    const QJsonObject m = server.message(1);
    EXPECT_TRUE(m.value("tls").toBool());
    EXPECT_EQ(m.value("user").toString(), QStringLiteral("cse@exemple.fr"));
    EXPECT_EQ(m.value("mail_from").toString(), QStringLiteral("<cse@exemple.fr>"));
    EXPECT_EQ(m.value("rcpt").toArray().size(), 2);
    EXPECT_EQ(m.value("subject").toString(),
              QStringLiteral("Décompte de votre inscription – été 2024"));
    EXPECT_EQ(
        m.value("body").toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed(),
        QStringLiteral("Bonjour,\n\nVeuillez trouver votre décompte.\n.\nÀ bientôt"));
    const QJsonArray attachments = m.value("attachments").toArray();
    ASSERT_EQ(attachments.size(), 1);
    const QJsonObject a = attachments.first().toObject();
    EXPECT_EQ(a.value("content_type").toString(), QStringLiteral("application/pdf"));
    EXPECT_EQ(a.value("filename").toString(), QStringLiteral("Décompte CE.pdf"));
    EXPECT_EQ(QByteArray::fromBase64(a.value("data").toString().toLatin1()), pdfBytes());
    EXPECT_FALSE(server.events().contains(QStringLiteral("auth-in-clear")));
}

TEST_F(SmtpTest, ImplicitTls) {
    SmtpServer server;
    ASSERT_TRUE(server.start(pki, QStringLiteral("localhost"), true));
    SmtpMailTransport t =
        transport(QStringLiteral("127.0.0.1"), server.port(), SmtpAccount::Tls::Implicit);
    QString error;
    ASSERT_TRUE(t.send(statement(pdf), &error)) << qPrintable(error);
    EXPECT_EQ(server.message(1).value("attachments").toArray().size(), 1);
}

TEST_F(SmtpTest, RefusedWithoutVerifiedEncryption) {
    SmtpServer server;
    ASSERT_TRUE(server.start(pki, QStringLiteral("localhost"), false));
    QString error;

    // A certificate of an authority this workstation does not trust.
    SmtpMailTransport untrusted =
        transport(QStringLiteral("localhost"), server.port(), SmtpAccount::Tls::ByPort, false);
    EXPECT_FALSE(untrusted.send(statement(pdf), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("connexion sécurisée"))) << qPrintable(error);

    // A certificate for another name.
    ASSERT_TRUE(pki.makeServer(QStringLiteral("autre"), QStringLiteral("DNS:autre.example")));
    SmtpServer other;
    ASSERT_TRUE(other.start(pki, QStringLiteral("autre"), false));
    SmtpMailTransport wrongName =
        transport(QStringLiteral("localhost"), other.port(), SmtpAccount::Tls::ByPort);
    EXPECT_FALSE(wrongName.send(statement(pdf), &error));
    EXPECT_FALSE(error.isEmpty());

    // A server without STARTTLS never sees the password.
    SmtpServer plain;
    ASSERT_TRUE(plain.start(pki, QStringLiteral("localhost"), false, false));
    SmtpMailTransport clear =
        transport(QStringLiteral("localhost"), plain.port(), SmtpAccount::Tls::ByPort);
    EXPECT_FALSE(clear.send(statement(pdf), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("STARTTLS"))) << qPrintable(error);
    EXPECT_FALSE(plain.events().contains(QStringLiteral("auth-in-clear")));

    for (const SmtpServer* s : {&server, &other, &plain})
        EXPECT_FALSE(s->events().contains(QStringLiteral("message")));
}

TEST_F(SmtpTest, AccountProblemsAreToldNotSilent) {
    SmtpServer server;
    ASSERT_TRUE(server.start(pki, QStringLiteral("localhost"), false));
    QString error;

    secrets.values[kMailPasswordKey] = QStringLiteral("mauvais");
    SmtpMailTransport wrong =
        transport(QStringLiteral("localhost"), server.port(), SmtpAccount::Tls::ByPort);
    EXPECT_FALSE(wrong.send(statement(pdf), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("a refusé le compte"))) << qPrintable(error);
    EXPECT_FALSE(error.contains(QStringLiteral("mauvais")));

    secrets.values.clear();
    const qsizetype connections = server.events().count(QStringLiteral("connect"));
    EXPECT_FALSE(wrong.send(statement(pdf), &error));
    EXPECT_EQ(error, QStringLiteral("Le mot de passe du compte de messagerie n'est pas enregistré "
                                    "sur ce poste : saisissez-le dans les Options. Rien n'a été "
                                    "envoyé."));
    EXPECT_EQ(server.events().count(QStringLiteral("connect")), connections);  // none was made

    SmtpAccount empty;
    SmtpMailTransport noAccount([empty] { return empty; }, secrets);
    EXPECT_FALSE(noAccount.send(statement(pdf), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Le compte de messagerie n'est pas paramétré")));
}

class SmtpAccountSettings : public qm::test::EngineTest {};
QM_ON_EVERY_ENGINE(SmtpAccountSettings);

TEST_P(SmtpAccountSettings, ReadAfreshWithDefaults) {
    qm::test::TestDatabase db;
    SmtpAccount a = readSmtpAccount(db.conn());
    EXPECT_EQ(a.server, kDefaultSmtpServer);
    EXPECT_EQ(a.port, 25);
    EXPECT_FALSE(a.implicitTls());
    db.conn().exec(QStringLiteral("UPDATE LICENCE SET GMAIL_PORT = ?, GMAIL_SMTP = ?, "
                                  "GMAIL_USERNAME = ?"),
                   {465, QStringLiteral("smtp.exemple.fr"), QStringLiteral("compte")});
    a = readSmtpAccount(db.conn());
    EXPECT_EQ(a.server, QStringLiteral("smtp.exemple.fr"));
    EXPECT_EQ(a.port, 465);
    EXPECT_TRUE(a.implicitTls());
    EXPECT_EQ(a.username, QStringLiteral("compte"));
    db.conn().exec(QStringLiteral("UPDATE LICENCE SET GMAIL_PORT = ?"), {0});
    EXPECT_EQ(readSmtpAccount(db.conn()).port, 25);
}

TEST(MailMessage, HeadersRefuseInjectionAndBadAddresses) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("a.pdf"));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF");
    f.close();
    const MailMessage good = statement(pdf);
    QString error;
    EXPECT_TRUE(validateMailMessage(good, &error)) << qPrintable(error);

    struct Case {
        const char* name;
        std::function<void(MailMessage&)> change;
    };
    const QList<Case> cases = {
        {"subject line break", [](MailMessage& m) { m.subject += "\r\nBcc: x@y.fr"; }},
        {"recipient line break", [](MailMessage& m) { m.to = {"a@b.fr\r\nBcc: x@y.fr"}; }},
        {"two recipients in one", [](MailMessage& m) { m.to = {"a@b.fr, c@d.fr"}; }},
        {"no recipient", [](MailMessage& m) { m.to.clear(); }},
        {"no domain", [](MailMessage& m) { m.to = {"adherent@"}; }},
        {"bad sender", [](MailMessage& m) { m.from = "CSE"; }},
        {"missing attachment", [](MailMessage& m) { m.attachments[0].filePath += ".absent"; }},
        {"attachment name break",
         [](MailMessage& m) { m.attachments[0].name = "a.pdf\r\nX-Evil: 1"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MailMessage m = good;
        c.change(m);
        error.clear();
        EXPECT_FALSE(validateMailMessage(m, &error));
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(EmlChannel, WritesOneMessageFileAndOpensIt) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("releve.pdf"));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(pdfBytes());
    f.close();
    const QString folder = dir.filePath(QStringLiteral("Courriels"));
    QStringList opened;
    EmlMailTransport t([folder] { return folder; },
                       [&opened](const QString& path, QString*) {
                           opened << path;
                           return true;
                       });
    QString error;
    ASSERT_TRUE(t.send(statement(pdf), &error)) << qPrintable(error);
    ASSERT_TRUE(t.send(statement(pdf), &error)) << qPrintable(error);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_NE(opened[0], opened[1]);
    EXPECT_TRUE(opened[0].startsWith(folder));
    EXPECT_TRUE(opened[0].endsWith(QStringLiteral(".eml")));

    QFile eml(opened[0]);
    ASSERT_TRUE(eml.open(QIODevice::ReadOnly));
    const QByteArray text = eml.readAll();
    EXPECT_TRUE(text.contains("X-Unsent: 1\r\n"));
    EXPECT_TRUE(text.contains("To: adherent@exemple.fr\r\n"));
    EXPECT_TRUE(text.contains("Subject: =?UTF-8?B?"));
    EXPECT_TRUE(text.contains("filename*=UTF-8''D%C3%A9compte%20CE.pdf"));
    // The attachment comes back byte for byte from its base64 lines.
    const qsizetype start = text.indexOf("Content-Transfer-Encoding: base64\r\n\r\n",
                                         text.indexOf("Content-Disposition: attachment"));
    ASSERT_GT(start, 0);
    const qsizetype dataStart = text.indexOf("\r\n\r\n", start) + 4;
    const qsizetype dataEnd = text.indexOf("--", dataStart);
    QByteArray b64 = text.mid(dataStart, dataEnd - dataStart);
    b64.replace("\r\n", "");
    EXPECT_EQ(QByteArray::fromBase64(b64), pdfBytes());
    for (const QByteArray& line : text.split('\n')) EXPECT_LE(line.size(), 78);
}

TEST(EmlChannel, FailuresAreReported) {
    QTemporaryDir dir;
    MailMessage m;
    m.from = QStringLiteral("cse@exemple.fr");
    m.to = {QStringLiteral("a@exemple.fr")};
    m.subject = QStringLiteral("Objet");
    QString error;

    EmlMailTransport refused([] { return QString(); },
                             [](const QString&, QString* why) {
                                 *why = QStringLiteral("xdg-open introuvable");
                                 return false;
                             });
    EXPECT_FALSE(refused.send(m, &error));
    EXPECT_EQ(error, QStringLiteral("xdg-open introuvable"));

    // A folder below a plain file cannot be made.
    QFile blocker(dir.filePath(QStringLiteral("fichier")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString impossible = dir.filePath(QStringLiteral("fichier/dossier"));
    EmlMailTransport blocked([impossible] { return impossible; },
                             [](const QString&, QString*) { return true; });
    EXPECT_FALSE(blocked.send(m, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("ne peut pas être créé"))) << qPrintable(error);

    // Without EMAILING the temporary folder serves, readable by its owner only.
    QString written;
    EmlMailTransport temporary([] { return QString(); },
                               [&written](const QString& path, QString*) {
                                   written = path;
                                   return true;
                               });
    ASSERT_TRUE(temporary.send(m, &error)) << qPrintable(error);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(written).absolutePath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    QFile::remove(written);
}

TEST(Secrets, FileStoreIsTheOwnersOnly) {
    QTemporaryDir dir;
    FileSecretStore store(dir.filePath(QStringLiteral("conf/Quilmera/secrets")));
    QString error;
    EXPECT_FALSE(store.read(kMailPasswordKey, &error).has_value());
    EXPECT_TRUE(error.isEmpty());

    const QString tricky = QStringLiteral("pa\tss\nwörd = %1;");
    ASSERT_TRUE(store.write(kMailPasswordKey, tricky, &error)) << qPrintable(error);
    ASSERT_TRUE(store.write(QStringLiteral("AUTRE"), QStringLiteral("x"), &error));
    EXPECT_EQ(store.read(kMailPasswordKey, &error).value_or(QString()), tricky);

    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(store.path()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(store.path()).absolutePath()).constData(), &st),
              0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    QFile raw(store.path());
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_FALSE(raw.readAll().contains("wörd"));

    ASSERT_TRUE(store.remove(kMailPasswordKey, &error));
    EXPECT_FALSE(store.read(kMailPasswordKey, &error).has_value());
    EXPECT_EQ(store.read(QStringLiteral("AUTRE"), &error).value_or(QString()), QStringLiteral("x"));
}

TEST(Secrets, KeyringFirstFileWithoutOne) {
    QTemporaryDir dir;
    MemorySecretStore keyring;
    FileSecretStore file(dir.filePath(QStringLiteral("secrets")));
    WorkstationSecretStore store(keyring, file);
    QString error;

    keyring.failure = QStringLiteral("pas de trousseau");
    ASSERT_TRUE(store.write(kMailPasswordKey, QStringLiteral("s1"), &error));
    EXPECT_EQ(file.read(kMailPasswordKey, &error).value_or(QString()), QStringLiteral("s1"));
    EXPECT_EQ(store.read(kMailPasswordKey, &error).value_or(QString()), QStringLiteral("s1"));

    // A keyring appears: the secret goes there and leaves the file.
    keyring.failure.clear();
    ASSERT_TRUE(store.write(kMailPasswordKey, QStringLiteral("s2"), &error));
    EXPECT_EQ(keyring.values[kMailPasswordKey], QStringLiteral("s2"));
    EXPECT_FALSE(file.read(kMailPasswordKey, &error).has_value());
    EXPECT_EQ(store.read(kMailPasswordKey, &error).value_or(QString()), QStringLiteral("s2"));
}

class SecretsInDatabase : public qm::test::EngineTest {};
QM_ON_EVERY_ENGINE(SecretsInDatabase);

TEST_P(SecretsInDatabase, PasswordOfAnOlderVersionLeavesTheDatabase) {
    qm::test::TestDatabase db;
    MemorySecretStore store;
    QString error;
    EXPECT_FALSE(moveMailPasswordOutOfDatabase(db.conn(), store, &error));
    db.conn().exec(QStringLiteral("UPDATE LICENCE SET GMAIL_PASSWORD = ?"),
                   {QStringLiteral("ancien")});
    EXPECT_TRUE(moveMailPasswordOutOfDatabase(db.conn(), store, &error));
    EXPECT_EQ(store.values[kMailPasswordKey], QStringLiteral("ancien"));
    EXPECT_TRUE(db.conn().scalar(QStringLiteral("SELECT GMAIL_PASSWORD FROM LICENCE")).isNull());
}
