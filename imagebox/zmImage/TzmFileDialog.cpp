/*
 * Answers a file dialog request either through an installed runner or through a Qt file dialog.
 * Run picks the runner whenever one is set; otherwise RunQtDialog converts the filter string with
 * NameFilters, shows the dialog and maps the selected filter back to a 1-based number.
 */
#include "imagebox/zmImage/TzmFileDialog.h"

#include <QFileDialog>
#include <QRegularExpression>

namespace pixmoor::imagebox {

namespace {

// Holds the one runner shared by Run and SetRunner, created empty on first use.
TzmFileDialog::Runner& CurrentRunner() {
    static TzmFileDialog::Runner runner;
    return runner;
}

std::optional<TzmFileDialog::Result> RunQtDialog(const TzmFileDialog::Request& request) {
    const QStringList filters = TzmFileDialog::NameFilters(request.Filter);
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (request.Save)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(filters);
    // An index outside the list leaves the dialog's own initial filter selected.
    if (request.FilterIndex >= 1 && request.FilterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.FilterIndex - 1]);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // indexOf finds the first equal filter, so of two identical entries the lower number is
    // returned; no match gives 0.
    return TzmFileDialog::Result{dialog.selectedFiles().constFirst(),
                                 int(filters.indexOf(dialog.selectedNameFilter())) + 1};
}

}  // namespace

std::optional<TzmFileDialog::Result> TzmFileDialog::Run(const Request& request) {
    const Runner& runner = CurrentRunner();
    return runner ? runner(request) : RunQtDialog(request);
}

void TzmFileDialog::SetRunner(Runner runner) {
    CurrentRunner() = std::move(runner);
}

// "TIFF (*.tif)|*.tif;*.tiff" becomes "TIFF (*.tif *.tiff)": the patterns already in the
// description are removed first so that they do not appear twice.
QStringList TzmFileDialog::NameFilters(const QString& filter) {
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList result;
    // A last part without a partner is skipped, so an empty filter gives an empty list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        description.remove(trailingPatterns);
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        result.append(description + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return result;
}

}  // namespace pixmoor::imagebox
