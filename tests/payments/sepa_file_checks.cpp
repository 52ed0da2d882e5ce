#include "sepa_file_checks.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryFile>
#include <QXmlStreamReader>

#include "payments/sepa/sepa_text.h"
#include "rules/bank_details.h"

namespace qm::payments::test {

using core::Money;

QString schemaFolder() {
    const QString folder = QStringLiteral(QM_SOURCE_DIR "/../shared/schemas");
    return QDir(folder).exists() ? QDir(folder).absolutePath() : QString();
}

QString schemaErrors(const QByteArray& file, const QString& schemaName) {
    QTemporaryFile tmp;
    if (!tmp.open()) {
        return QStringLiteral("no temporary file");
    }
    tmp.write(file);
    tmp.flush();
    QProcess lint;
    lint.setProcessChannelMode(QProcess::MergedChannels);
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"),
                                           schemaFolder() + u'/' + schemaName, tmp.fileName()});
    if (!lint.waitForFinished(60000)) {
        return QStringLiteral("xmllint did not run");
    }
    const QString out = QString::fromUtf8(lint.readAll());
    return lint.exitCode() == 0 ? QString() : out;
}

QStringList fileFaults(const QByteArray& file, SepaFileFacts* factsOut) {
    QStringList faults;
    if (file.startsWith("\xEF\xBB\xBF")) {
        faults << QStringLiteral("byte-order mark");
    }
    if (!file.endsWith("\r\n")) {
        faults << QStringLiteral("last line without CR LF");
    }
    for (qsizetype i = file.indexOf('\n'); i >= 0; i = file.indexOf('\n', i + 1)) {
        if (i == 0 || file.at(i - 1) != '\r') {
            faults << QStringLiteral("bare LF at byte %1").arg(i);
            break;
        }
    }
    if (file.count("\r\n") != file.count('\n') || file.count('\r') != file.count('\n')) {
        faults << QStringLiteral("line ends mixed");
    }

    SepaFileFacts facts;
    QSet<QString> ids[3];  // InstrId, EndToEndId, PmtInfId
    Money blockSum, blockAnnounced, headerSum;
    int blockCount = 0, blockAnnouncedCount = -1, headerCount = -1;
    QString path;
    QXmlStreamReader xml(file);
    auto fault = [&](const QString& text) { faults << text; };
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            path += u'/' + xml.name().toString();
            continue;
        }
        if (xml.isEndElement()) {
            if (path.endsWith(QLatin1String("/PmtInf"))) {
                if (blockSum != blockAnnounced || blockCount != blockAnnouncedCount) {
                    fault(QStringLiteral("block totals differ from its transactions"));
                }
                blockSum = {};
                blockCount = 0;
            }
            path.truncate(path.lastIndexOf(u'/'));
            continue;
        }
        if (!xml.isCharacters() || xml.isWhitespace()) {
            continue;
        }
        const QString text = xml.text().toString();
        const QString leaf = path.mid(path.lastIndexOf(u'/') + 1);
        if (!sepa::isEpcText(text)) {
            fault(QStringLiteral("outside the EPC set in %1: %2").arg(path, text));
        }
        if (leaf == u"InstrId" || leaf == u"EndToEndId" || leaf == u"PmtInfId" ||
            leaf == u"MsgId" || leaf == u"MndtId") {
            if (!sepa::isEpcIdentifier(text)) {
                fault(QStringLiteral("identifier not allowed: %1").arg(text));
            }
            const int set = leaf == u"InstrId" ? 0 : leaf == u"EndToEndId" ? 1 : 2;
            if (leaf != u"MsgId" && leaf != u"MndtId") {
                if (ids[set].contains(text)) {
                    fault(QStringLiteral("%1 repeated: %2").arg(leaf, text));
                }
                ids[set].insert(text);
            }
        }
        if (leaf == u"MndtId") {
            facts.mandates << text;
        } else if (leaf == u"DtOfSgntr") {
            facts.signatureDates << text;
        } else if (leaf == u"CreDtTm") {
            facts.creation = text;
        } else if (leaf == u"SeqTp") {
            facts.sequenceTypes << text;
        } else if (leaf == u"IBAN" && sepa::compactUpper(text) != text) {
            fault(QStringLiteral("IBAN not compact: %1").arg(text));
        } else if (leaf == u"IBAN" && !rules::isIbanValid(text)) {
            fault(QStringLiteral("IBAN key wrong: %1").arg(text));
        } else if (leaf == u"BIC" && !sepa::isSchemaBic(text)) {
            fault(QStringLiteral("BIC: %1").arg(text));
        } else if (path.endsWith(QLatin1String("/CdtrSchmeId/Id/PrvtId/Othr/Id")) &&
                   !rules::isCreditorIdValid(text)) {
            fault(QStringLiteral("creditor identifier key wrong: %1").arg(text));
        } else if ((path.endsWith(QLatin1String("TxInf/Cdtr/Nm")) ||
                    path.endsWith(QLatin1String("TxInf/Dbtr/Nm")))) {
            facts.names << text;
        } else if (leaf == u"NbOfTxs") {
            (path.contains(QLatin1String("GrpHdr")) ? headerCount : blockAnnouncedCount) =
                text.toInt();
        } else if (leaf == u"CtrlSum" || leaf == u"InstdAmt") {
            const auto amount = Money::tryParse(QString(text).replace(u'.', u','));
            if (!amount ||
                !QRegularExpression(QStringLiteral("^[0-9]+\\.[0-9]{2}$")).match(text).hasMatch()) {
                fault(QStringLiteral("amount text: %1").arg(text));
                continue;
            }
            if (leaf == u"InstdAmt") {
                if (!sepa::isFileAmount(*amount)) {
                    fault(QStringLiteral("amount out of limits: %1").arg(text));
                }
                facts.amounts << *amount;
                blockSum += *amount;
                ++blockCount;
                ++facts.transactions;
            } else if (path.contains(QLatin1String("GrpHdr"))) {
                headerSum = *amount;
            } else {
                blockAnnounced = *amount;
            }
        }
    }
    if (xml.hasError()) {
        fault(QStringLiteral("not well formed: %1").arg(xml.errorString()));
    }
    Money all;
    for (Money m : facts.amounts) all += m;
    if (all != headerSum) {
        fault(QStringLiteral("header CtrlSum %1 ≠ Σ InstdAmt %2")
                  .arg(sepa::amountText(headerSum), sepa::amountText(all)));
    }
    if (headerCount != facts.transactions) {
        fault(QStringLiteral("header NbOfTxs %1 ≠ %2").arg(headerCount).arg(facts.transactions));
    }
    facts.controlSum = headerSum;
    if (factsOut) {
        *factsOut = facts;
    }
    return faults;
}

}  // namespace qm::payments::test
