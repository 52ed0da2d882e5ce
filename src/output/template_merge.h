#pragma once

#include <QString>

namespace qm::output {

// The mail-merge component as the letter routines drive it: initialise, merge a template with a
// data file, and on a negative status read the last error.
class MergeEngine {
public:
    virtual ~MergeEngine() = default;
    virtual int initialise(int mode) = 0;
    // A negative status is a failure.
    virtual int merge(const QString& templatePath, const QString& dataFile, int options) = 0;
    virtual int lastErrorNumber() const = 0;
    virtual QString lastErrorText() const = 0;
    // The merged document of the last successful merge.
    virtual QString outputPath() const = 0;
};

// Our merge of word-processor templates: a .docx/.dotx (MERGEFIELD fields, simple or spread over
// several runs) or an .odt/.ott (database and user fields) merged with a merge data file into one
// document, a page per record, written in the output folder. Legacy binary Word files are
// refused.
class TemplateMergeEngine : public MergeEngine {
public:
    enum Error {
        TemplateUnreadable = -1,
        LegacyWordFormat = -2,
        DataUnreadable = -3,
        UnknownFormat = -4,
        InvalidDocument = -5,
        OutputUnwritable = -6,
        NoRecord = -7,
    };

    // An empty folder: the system's temporary folder.
    explicit TemplateMergeEngine(QString outputFolder = {});

    int initialise(int mode) override;
    int merge(const QString& templatePath, const QString& dataFile, int options) override;
    int lastErrorNumber() const override { return errorNumber_; }
    QString lastErrorText() const override { return errorText_; }
    QString outputPath() const override { return outputPath_; }

private:
    int fail(int number, const QString& text);

    QString outputFolder_;
    int errorNumber_ = 0;
    QString errorText_;
    QString outputPath_;
};

}  // namespace qm::output
