#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace pixmoor::imagebox {

// The open and save file dialogs of the image control. Filters are given in the
// "description|patterns|description|patterns" form with ";" between patterns; filter
// numbers are 1-based.
class TzmFileDialog {
public:
    struct Request {
        bool Save = false;
        QString Filter;
        int FilterIndex = 1;
    };
    struct Result {
        QString FileName;
        int FilterIndex = 1;
    };
    // Shows a dialog and gives the chosen name and filter, or nothing when cancelled.
    using Runner = std::function<std::optional<Result>(const Request&)>;

    static std::optional<Result> Run(const Request& request);
    // Replaces the dialog (tests answer it); an empty runner restores the real one.
    static void SetRunner(Runner runner);

    // The filters as the toolkit's dialog takes them: "Description (*.a *.b)".
    static QStringList NameFilters(const QString& filter);
};

}  // namespace pixmoor::imagebox
