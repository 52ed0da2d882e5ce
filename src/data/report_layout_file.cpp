#include "data/report_layout_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace qm::data {

QString reportLayoutPath(const QString& dataFolder) {
    return QDir(dataFolder).filePath(QStringLiteral("Quilmera Reports.xml"));
}

QString defaultReportLayout() {
    return QString::fromUtf8(R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- Report layouts of Quilmera. Lengths in millimetres from the top-left corner of the
     printable area. Fields are filled by their exact names. -->
<quilmera-reports version="1">
  <report name="Lettre chèque">
    <page size="A4" orientation="portrait" left="15" top="12" right="15" bottom="12"/>
    <field name="FldODNomPrenoms" x="100" y="30" width="80" height="6" size="10" bold="true"/>
    <field name="FldODAdresse" x="100" y="37" width="80" height="16" size="10"/>
    <text x="100" y="62" width="12" height="6" size="10">Le </text>
    <field name="FldDate" x="108" y="62" width="40" height="6" size="10"/>
    <text x="0" y="80" width="30" height="6" size="10" bold="true">Objet :</text>
    <field name="FldActivité" x="22" y="80" width="150" height="6" size="10" bold="true"/>
    <field name="FldLibelle" x="22" y="86" width="150" height="6" size="10"/>
    <field name="FldCherSalarié" x="0" y="100" width="100" height="6" size="10"/>
    <text x="0" y="110" width="180" height="12" size="10">Veuillez trouver ci-joint le chèque de remboursement ci-dessous, d'un montant de :</text>
    <field name="FldMontant" x="0" y="122" width="60" height="6" size="10" bold="true"/>
    <text x="0" y="132" width="25" height="6" size="10">Bénéficiaire(s) :</text>
    <field name="FldBeneficiaire" x="30" y="132" width="150" height="12" size="10"/>
    <field name="FldOrganisme" x="0" y="146" width="90" height="6" size="9"/>
    <field name="FldOrganismeAdresse" x="0" y="152" width="90" height="14" size="9"/>
    <text x="0" y="170" width="180" height="6" size="10">Nous vous prions d'agréer, l'expression de nos salutations distinguées.</text>
    <line x1="0" y1="190" x2="180" y2="190" width="0.2"/>
    <box x="0" y="196" width="180" height="76" pen="0.3"/>
    <field name="FldChequeMontant" x="120" y="200" width="56" height="7" size="11" bold="true" align="right"/>
    <text x="4" y="210" width="20" height="6" size="9">Payez</text>
    <field name="FldChequeMontantLettres" x="20" y="210" width="156" height="14" size="10"/>
    <text x="4" y="228" width="20" height="6" size="9">à l'ordre de</text>
    <field name="FldChequeBeneficiaire" x="26" y="228" width="150" height="6" size="10" bold="true"/>
    <text x="110" y="244" width="14" height="6" size="9">le</text>
    <field name="FldChequeDate" x="118" y="244" width="40" height="6" size="10"/>
    <text x="4" y="262" width="30" height="6" size="9">Chèque n°</text>
    <field name="FldCheque" x="26" y="262" width="40" height="6" size="10" bold="true"/>
  </report>
</quilmera-reports>
)");
}

bool writeDefaultReportLayout(const QString& dataFolder, QString* error) {
    const QString path = reportLayoutPath(dataFolder);
    if (QFileInfo::exists(path))
        return true;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(defaultReportLayout().toUtf8()) < 0 ||
        !file.commit()) {
        if (error)
            *error =
                QString::fromUtf8("Le fichier des états « %1 » ne peut pas être écrit.").arg(path);
        return false;
    }
    return true;
}

}  // namespace qm::data
