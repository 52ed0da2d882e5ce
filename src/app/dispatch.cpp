#include "app/dispatch.h"

#include <QProcess>

#include "app/ini_user_settings.h"
#include "core/services/user_settings.h"
#include "data/schema/program_version.h"

namespace qm::app {

const QStringList& recordCommands() {
    static const QStringList list = {
        QStringLiteral("ID_Actualiser"),  QStringLiteral("ID_Précédent"),
        QStringLiteral("ID_Suivant"),     QStringLiteral("ID_Nouveau"),
        QStringLiteral("ID_Dupliquer"),   QStringLiteral("ID_Modifier"),
        QStringLiteral("ID_Supprimer"),   QStringLiteral("ID_Annuler"),
        QStringLiteral("ID_Enregistrer"), QStringLiteral("ID_Fermer"),
        QStringLiteral("ID_Aperçu"),      QStringLiteral("ID_Imprimer"),
        QStringLiteral("ID_Pdf"),         QStringLiteral("ID_Visualiser"),
        QStringLiteral("ID_Saisie"),      QStringLiteral("ID_Exécuter"),
        QStringLiteral("ID_Graphique"),   QStringLiteral("ID_Email"),
    };
    return list;
}

bool isRecordCommand(const QString& action) {
    return recordCommands().contains(action, Qt::CaseInsensitive);
}

bool isPageId(int id) {
    static const QList<int> pages = {0,    1,    1000, 2000, 4000, 4500, 5000,
                                     6000, 7000, 7100, 7209, 7400, 7500};
    return pages.contains(id);
}

const QStringList& memberTabs() {
    static const QStringList tabs = {QStringLiteral("Liste"), QStringLiteral("Historique"),
                                     QStringLiteral("Règlements")};
    return tabs;
}

FormSlot formSlotOf(int id, const QString& selectedTab) {
    if (id == 100) {
        for (const QString& tab : memberTabs())
            if (tab.compare(selectedTab, Qt::CaseInsensitive) == 0)
                return {id, tab};
        return {};
    }
    return {id, {}};
}

FormSlot recordCommandSlot(int currentId, const QString& selectedTab) {
    if (isPageId(currentId))
        return {};
    return formSlotOf(currentId, selectedTab);
}

QList<WindowListEntry> windowListEntries(const QString& programTitle, int currentId,
                                         const QList<OpenFormEntry>& formsInLoadOrder) {
    QList<WindowListEntry> list;
    list.append(
        {QStringLiteral("1"), QStringLiteral("  1 Accueil ") + programTitle, currentId == 1});
    int n = 1;
    for (const OpenFormEntry& f : formsInLoadOrder) {
        if (f.caption.isEmpty() || isPageId(f.id))
            continue;
        ++n;
        const QString number = (n < 10 ? QStringLiteral("  ") : QString()) + QString::number(n);
        list.append(
            {QString::number(f.id), number + QLatin1Char(' ') + f.caption, f.id == currentId});
    }
    return list;
}

int previousFormId(const QList<OpenFormEntry>& formsInLoadOrder, int currentId, int fallbackId) {
    for (qsizetype i = formsInLoadOrder.size() - 1; i >= 1; --i) {
        const OpenFormEntry& f = formsInLoadOrder.at(i);
        if (!f.caption.isEmpty() && f.id != 0 && f.id != currentId)
            return f.id;
    }
    return fallbackId;
}

BandAction bandAction(const QString& key, int* id) {
    if (key.isEmpty())
        return BandAction::Nothing;
    if (key.compare(QLatin1String("Calculatrice"), Qt::CaseInsensitive) == 0)
        return BandAction::Calculator;
    if (key.compare(QLatin1String("Xml"), Qt::CaseInsensitive) == 0)
        return BandAction::Xml;
    if (key.compare(QLatin1String("ID_explorateur"), Qt::CaseInsensitive) == 0)
        return BandAction::ExplorerPane;
    bool number = false;
    const int value = key.toInt(&number);
    if (number) {
        if (id)
            *id = value;
        return BandAction::Navigate;
    }
    return BandAction::Dispatch;
}

OutsideProgram outsideProgram(const QString& setting) {
    const QStringList parts = QProcess::splitCommand(setting.trimmed());
    if (parts.isEmpty())
        return {};
    return {parts.first(), parts.mid(1)};
}

QString upgradeTitle() {
    return QStringLiteral("Mise à niveau %1 des bases de données")
        .arg(data::ProgramVersion::running().text());
}

QString aboutVersionCaption() {
    return QStringLiteral("Version : ") + data::ProgramVersion::running().text();
}

WindowPosition readWindowPosition(const core::UserSettings& settings) {
    const auto number = [&settings](const char* name) {
        return int(storedNumber(settings.value(kPositionSection, QString::fromUtf8(name))));
    };
    WindowPosition p;
    p.width = number("Width");
    if (p.width <= 0)
        return {};
    p.top = number("Top");
    p.left = number("Left");
    p.height = number("Height");
    return p;
}

void saveWindowPosition(core::UserSettings& settings, const WindowPosition& position) {
    settings.setValue(kPositionSection, QStringLiteral("Top"), QString::number(position.top));
    settings.setValue(kPositionSection, QStringLiteral("Left"), QString::number(position.left));
    settings.setValue(kPositionSection, QStringLiteral("Height"), QString::number(position.height));
    settings.setValue(kPositionSection, QStringLiteral("Width"), QString::number(position.width));
}

bool explorerPaneShown(const core::UserSettings& settings) {
    const QString stored =
        settings.value(kPersonnalisationSection, QStringLiteral("Volet d'exploration"));
    return stored.trimmed().isEmpty() || isSwitchOn(stored);
}

void saveExplorerPane(core::UserSettings& settings, bool shown) {
    settings.setValue(kPersonnalisationSection, QStringLiteral("Volet d'exploration"),
                      shown ? QStringLiteral("-1") : QStringLiteral("0"));
}

}  // namespace qm::app
