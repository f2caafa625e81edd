/*
 * Fills the slots of the one BatchServices object that batchServices() hands out. The loading
 * pipeline binds its own slots first, then lambdas are stored that forward to the task names, the
 * task executor, the two file dialogs and the row deletion. The dialogs exchange their values
 * through global variables, so showFileDialog copies a request into them, shows the dialog and
 * reads the answer back.
 */
#include "batch/BatchServices.h"

#include "batch/loading/LoadingServices.h"
#include "batch/output/ImageBoxPdfWriter.h"
#include "batch/tasks/TaskCatalogue.h"
#include "batch/tasks/modProcessAllTasks.h"
#include "core/dialogs/modCommonDialog.h"
#include "core/helpers/modListViewDrapDrop.h"

#include <QListWidget>

namespace pixmoor {

namespace {

// A file dialog driven through the common dialog's globals: an empty file name is Cancel.
FileDialogResult showFileDialog(const FileDialogRequest& request, void (*show)()) {
    namespace cd = modCommonDialog;
    cd::gstrDialogTitle = request.title;
    cd::gstrDialogFilter = request.filter;
    cd::glngDialogFlags = request.flags;
    if (request.filterIndex)
        cd::glngDialogFilterIndex = *request.filterIndex;
    // Emptied just before the dialog opens, so that a name left by an earlier dialog is not taken
    // for a choice after Cancel.
    cd::gstrDialogFileName.clear();
    show();
    return {cd::gstrDialogFileName, cd::glngDialogFilterIndex};
}

}  // namespace

BatchServices& batchServices() {
    static BatchServices services;
    return services;
}

void installBatchServices(BatchServices& services) {
    installLoadingServices(services);
    ImageBoxPdfWriter::install();
    services.fncTaskName = [](std::int16_t functionID) {
        return modProcessAllTasks::fncTaskName(functionID);
    };
    services.subProcessPages = [](ui::ListView* first, ui::ListView& tasks, BatchImageBox& box,
                                  ui::ListView* second, std::int32_t mode) {
        modProcessAllTasks::subProcessPages(first, tasks, box, second, std::int16_t(mode));
    };
    services.subShowOpen = [](const FileDialogRequest& request) {
        return showFileDialog(request, modCommonDialog::subShowOpen);
    };
    services.subShowSave = [](const FileDialogRequest& request) {
        return showFileDialog(request, modCommonDialog::subShowSave);
    };
    services.subDeleteSelectedItems = [](ui::ListView& list, ui::ImageList& images) {
        // The procedure wants a list widget that the slot's callers do not pass; this one lives
        // for the call alone.
        QListWidget scratch;
        modListViewDrapDrop::subDeleteSelectedItems(&list, &scratch, &images);
    };
}

}  // namespace pixmoor
