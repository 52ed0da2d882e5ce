#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

namespace qm::output {

// A file dialog as the output routines ask for it; the window layer shows it.
struct FileDialogRequest {
    enum class Mode { Open, Save };
    Mode mode = Mode::Save;
    QString title;
    QString folder;
    QString filter;  // Qt form: "Caption (*.a *.b)"
    QString defaultSuffix;
    bool confirmOverwrite = true;  // Save: asks before replacing a file
    bool mustExist = false;        // Open
};

// Shows file dialogs; an empty answer is a Cancel.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    virtual QString choose(const FileDialogRequest& request) = 0;
};

// File chooser for tests: answers from a list, in order (empty = Cancel), and keeps the requests.
// With the list used up it cancels.
class ScriptedFileChooser : public FileChooser {
public:
    QString choose(const FileDialogRequest& request) override {
        requests_.push_back(request);
        if (answers_.empty())
            return {};
        QString answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    ScriptedFileChooser& answer(const QString& path) {
        answers_.push_back(path);
        return *this;
    }
    const std::vector<FileDialogRequest>& requests() const { return requests_; }

private:
    std::deque<QString> answers_;
    std::vector<FileDialogRequest> requests_;
};

// The save dialog of a PDF file, opening in the data folder.
FileDialogRequest pdfFileRequest(const QString& dataFolder);
// The choice of a letter template in the "Modèles" folder of the data folder.
FileDialogRequest templateFileRequest(const QString& dataFolder);
// The save dialog of a workbook, opening in the data folder.
FileDialogRequest excelFileRequest(const QString& dataFolder);

}  // namespace qm::output
