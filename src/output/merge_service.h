#pragma once

#include <QString>
#include <QVariantList>
#include <memory>
#include <vector>

#include "core/services/services.h"

namespace qm::data {
class Connection;
}

namespace qm::output {

class MergeEngine;

struct MergeResult {
    enum class Status {
        NothingDone,  // no template, no record, no list name: nothing said
        Merged,
        Failed,  // the engine's error was shown
    };
    Status status = Status::NothingDone;
    QString outputPath;  // the merged document, for the shell to open
    QString error;
};

// The letter routines: merge data files written from a query or from values, saved lists in the
// "Modèles" folder, and the merge of a template with them. Data files are temporary and removed
// whatever the merge gives.
class MergeService {
public:
    // `engine` null: our template merge, writing its documents in `outputFolder` (empty: the
    // temporary folder). `conn` may be null when no statement is run.
    MergeService(data::Connection* conn, const core::Services& services, QString dataFolder,
                 QString outputFolder = {}, MergeEngine* engine = nullptr);
    ~MergeService();

    // Writes the records of `sql` (bound values `binds`, sorted by the column names of `sort`)
    // with the names of `fields` as a data file, or takes `dataFile` when `sql` is empty (it is
    // removed after the merge like our own); copies it to `target` when asked; merges it with
    // the template.
    MergeResult writeMergeDataFile(const QString& templatePath, const QString& dataFile,
                                   const QString& fields, const QString& sql,
                                   const QVariantList& binds = {}, const QString& sort = {},
                                   bool copy = false, const QString& target = {});

    // The same from a statement whose last five columns are amounts (written as "12,50 €" unless
    // `plainAmounts`), or from records of values when `sql` is empty; keeps the data file as the
    // saved list `listName` when `keepList`.
    MergeResult writeMergeDataFromArray(const QString& templatePath, const QString& fields,
                                        const QString& sql, const QVariantList& binds,
                                        const QString& listName,
                                        const std::vector<QVariantList>& values, bool keepList,
                                        bool plainAmounts);

    // "<data folder>/Modèles".
    static QString templatesFolder(const QString& dataFolder);
    // "<data folder>/Modèles/<list name>.txt".
    static QString savedListPath(const QString& dataFolder, const QString& listName);

private:
    MergeResult mergeDataFile(const QString& templatePath, const QString& file, bool copy,
                              const QString& target);
    MergeResult runMerge(const QString& templatePath, const QString& dataFile);

    data::Connection* conn_;
    core::Services services_;
    QString dataFolder_;
    std::unique_ptr<MergeEngine> ownEngine_;
    MergeEngine* engine_;
};

}  // namespace qm::output
