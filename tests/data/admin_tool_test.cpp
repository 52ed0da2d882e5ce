#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct AdminRun {
    int code;
    QString out;
};

AdminRun admin(const QStringList& args, const QByteArray& input = {}) {
    QProcess p;
    p.start(QStringLiteral(QM_BINARY_DIR "/quilmera-admin"), args);
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

}  // namespace

TEST(AdminTool, CreateVerifyUpgradeAndRefusals) {
    QTemporaryDir dir;
    const QString folder = dir.path();
    AdminRun created =
        admin({QStringLiteral("create"), folder, QStringLiteral("--password-stdin")}, "secret\n");
    ASSERT_EQ(created.code, 0) << created.out.toStdString();
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/Quilmera Gestion.sqlite")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/Quilmera Compta.sqlite")));

    AdminRun verified = admin({QStringLiteral("verify"), folder});
    EXPECT_EQ(verified.code, 0) << verified.out.toStdString();
    AdminRun upgraded = admin({QStringLiteral("upgrade"), folder});
    EXPECT_EQ(upgraded.code, 0);
    EXPECT_TRUE(upgraded.out.contains(QStringLiteral("(0 opérations)")))
        << upgraded.out.toStdString();

    // A second create never overwrites; an unknown base is not found; bad usage says how.
    EXPECT_EQ(
        admin({QStringLiteral("create"), folder, QStringLiteral("--password-stdin")}, "x\n").code,
        1);
    EXPECT_EQ(admin({QStringLiteral("verify"), folder, QStringLiteral("Autre")}).code, 1);
    EXPECT_EQ(admin({QStringLiteral("purge"), folder}).code, 2);
}
