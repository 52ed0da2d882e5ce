#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "data/report_layout_file.h"

namespace {

int runAdmin(const QStringList& args, QString* output) {
    QProcess p;
    p.start(QStringLiteral(QM_BINARY_DIR "/quilmera-admin"), args);
    p.write("secret\n");
    p.closeWriteChannel();
    p.waitForFinished(60000);
    *output = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    return p.exitCode();
}

// The names of the reports a layout file holds, read as any XML reader reads it.
QStringList reportNames(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    QStringList names;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            xml.name() == QLatin1String("report"))
            names << xml.attributes().value(QLatin1String("name")).toString();
    return xml.hasError() ? QStringList{QStringLiteral("<invalid>")} : names;
}

}  // namespace

TEST(AdminReportLayout, CreateWritesTheDefaultLayoutBesideTheDatabases) {
    QTemporaryDir dir;
    QString out;
    ASSERT_EQ(
        runAdmin({QStringLiteral("create"), dir.path(), QStringLiteral("--password-stdin")}, &out),
        0)
        << out.toStdString();
    const QString path = qm::data::reportLayoutPath(dir.path());
    EXPECT_EQ(path, dir.filePath(QStringLiteral("Quilmera Reports.xml")));
    EXPECT_EQ(reportNames(path), QStringList{QString::fromUtf8("Lettre chèque")});
    EXPECT_TRUE(out.contains(QStringLiteral("Quilmera Reports.xml"))) << out.toStdString();
}

TEST(AdminReportLayout, ALayoutAlreadyThereIsKeptAndAnUnwritableFolderIsSaid) {
    QTemporaryDir dir;
    const QString path = qm::data::reportLayoutPath(dir.path());
    {
        QFile own(path);
        ASSERT_TRUE(own.open(QIODevice::WriteOnly));
        own.write("<quilmera-reports version=\"1\"/>");
    }
    QString error;
    EXPECT_TRUE(qm::data::writeDefaultReportLayout(dir.path(), &error));
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("<quilmera-reports version=\"1\"/>"));

    EXPECT_FALSE(
        qm::data::writeDefaultReportLayout(dir.filePath(QStringLiteral("absent")), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("ne peut pas être écrit"))) << error.toStdString();
}
