// Guards the rule that SQL text is portable and binds every value: scans the sources for the
// old engine's syntax and for values pasted into SQL strings.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

struct Finding {
    QString file;
    int line;
    QString text;
    QString rule;
};

QList<Finding> scan(const QString& root) {
    static const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));
    static const QRegularExpression sqlWord(
        QStringLiteral("\\b(SELECT|INSERT|UPDATE|DELETE|WHERE|CREATE|ALTER|VALUES|ORDER BY)\\b"));
    static const QList<QPair<QString, QRegularExpression>> rules = {
        {QStringLiteral("IIf"), QRegularExpression(QStringLiteral("\\bIIf\\s*\\("),
                                                   QRegularExpression::CaseInsensitiveOption)},
        {QStringLiteral("IsNull"), QRegularExpression(QStringLiteral("\\bIsNull\\s*\\("),
                                                      QRegularExpression::CaseInsensitiveOption)},
        {QStringLiteral("Format("), QRegularExpression(QStringLiteral("\\bFormat\\s*\\("))},
        {QStringLiteral("#date#"),
         QRegularExpression(QStringLiteral("#\\d{1,2}/\\d{1,2}/\\d{2,4}"))},
        {QStringLiteral("&"), QRegularExpression(QStringLiteral("\\s&\\s"))},
    };
    // A literal that ends where a value would be pasted in: "… = '" + x, "… = " + x.
    static const QRegularExpression pasted(
        QStringLiteral("(=|<>|<|>|\\bIN\\s*\\(|\\bLIKE)\\s*'?\"\\s*\\+"),
        QRegularExpression::CaseInsensitiveOption);

    QList<Finding> findings;
    QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        int n = 0;
        for (const QByteArray& raw : f.readAll().split('\n')) {
            ++n;
            const QString line = QString::fromUtf8(raw);
            if (line.trimmed().startsWith(QLatin1String("//")))
                continue;
            auto m = literal.globalMatch(line);
            bool sqlLine = false;
            while (m.hasNext()) {
                const QString text = m.next().captured(1);
                if (!sqlWord.match(text).hasMatch())
                    continue;
                sqlLine = true;
                for (const auto& [name, rule] : rules)
                    if (rule.match(text).hasMatch())
                        findings.append({path, n, line.trimmed(), name});
            }
            if (sqlLine && pasted.match(line).hasMatch())
                findings.append({path, n, line.trimmed(), QStringLiteral("value pasted into SQL")});
        }
    }
    return findings;
}

QString report(const QList<Finding>& findings) {
    QString out;
    for (const Finding& f : findings)
        out += QStringLiteral("%1:%2 [%3] %4\n").arg(f.file).arg(f.line).arg(f.rule, f.text);
    return out;
}

}  // namespace

TEST(SqlHygiene, ScannerCatchesWhatItMust) {
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("bad.cpp")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        "q(\"SELECT IIf(a=1,'x','y') FROM T\");\n"
        "q(\"SELECT * FROM T WHERE d = #12/31/2024#\");\n"
        "q(\"SELECT a & b FROM T\");\n"
        "q(\"SELECT * FROM OD WHERE OD_matricule = '\" + id + \"'\");\n"
        "q(\"SELECT * FROM OD WHERE OD_matricule = ?\");\n");
    f.close();
    EXPECT_EQ(scan(dir.path()).size(), 4) << report(scan(dir.path())).toStdString();
}

TEST(SqlHygiene, SourcesHoldNoJetSyntaxAndNoPastedValues) {
    const QString root = QStringLiteral(QM_SOURCE_DIR "/src");
    ASSERT_TRUE(QDir(root).exists()) << root.toStdString();
    const QList<Finding> findings = scan(root);
    EXPECT_TRUE(findings.isEmpty()) << report(findings).toStdString();
}
