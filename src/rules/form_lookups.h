#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "rules/panel_items.h"

namespace qm::rules {

// An open window as the shell lists them, earliest loaded first (position 0, the main window once
// the login is over): caption, tag (the navigator id of a hosted window), handle and the names of
// its controls.
struct OpenForm {
    QString name;
    QString caption;
    QString tag;
    qint32 handle = 0;
    QStringList controls;
};

// The name of the open window with that handle, the main window (position 0) never; "frmLogo",
// the home page, when none has it.
QString findFormByHwnd(const QList<OpenForm>& forms, qint32 handle);

// The navigator id to show when the current item's window closes: the id of the most recently
// loaded other hosted window with a caption, else `defaultId`.
int previousFormId(const QList<OpenForm>& forms, int currentId, int defaultId);

// Position (from 1) of the first keyed item whose trimmed caption is exactly `text`; 0 when none.
int findItemIndexByCaption(const PanelItems& panel, const QString& text);

// The drop-down entry whose caption is the item's value (the sheets store its key in the item's
// tag); none when the value was typed and matches no entry.
std::optional<DropDownEntry> findDropDownEntryByValue(const QString& value,
                                                      const QList<DropDownEntry>& entries);
std::optional<DropDownEntry> findDropDownEntryByValue(PanelItems& panel, const QString& key);

// Our grids always take an accessible value: nothing to probe.
bool isGridComponentReady();

// True when the window has a control of exactly that name.
bool formHasControl(const OpenForm& form, const QString& control);

}  // namespace qm::rules
