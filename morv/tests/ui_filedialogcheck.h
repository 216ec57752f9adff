// The programs' GUI tests: a shown file dialog's detail view seen as the
// user sees it.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTreeView>

#include "morv/tests/ui_testenv.h"

namespace morvtest {

// The dialog turned to the folder and, once it has read it (its files have
// their sizes; the dialog reads in a thread of its own), every text of the
// size, type and date columns whole in its column, and all the columns in
// sight without scrolling. A picture of the dialog is
// saved to shot. The folder should hold a file and a subfolder.
inline void ExpectFileDialogColumnsFit(QFileDialog* dialog, const QString& folder, const QString& shot)
{
    SCOPED_TRACE(shot.toStdString());
    dialog->setDirectory(folder);
    auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* model = dialog->findChild<QFileSystemModel*>();
    ASSERT_NE(view, nullptr) << "no detail view (a native dialog?)";
    ASSERT_NE(model, nullptr);
    const QModelIndex root = view->rootIndex();
    const auto read = [&] {
        for (int r = 0; r < model->rowCount(root); ++r)
            if (!model->index(r, 1, root).data().toString().isEmpty())
                return true;
        return false;
    };
    // Every file of the folder listed with its size (a folder has none).
    const auto whole = [&] {
        if (model->rowCount(root) < 2)
            return false;
        for (int r = 0; r < model->rowCount(root); ++r)
            if (!model->isDir(model->index(r, 0, root)) && model->index(r, 1, root).data().toString().isEmpty())
                return false;
        return true;
    };
    UiWaitFor(whole, "the file dialog to read the folder");
    UiDrain();  // the columns fitted to what was read
    ASSERT_TRUE(read()) << folder.toStdString() << " not read, " << model->rowCount(root) << " rows";
    ASSERT_GT(model->rowCount(root), 1);
    const int margin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    for (int column = 1; column <= 3; ++column)
        for (int r = 0; r < model->rowCount(root); ++r) {
            const QString text = model->index(r, column, root).data().toString();
            EXPECT_GE(view->header()->sectionSize(column), view->fontMetrics().horizontalAdvance(text) + margin)
                << "column " << column << ": " << text.toStdString();
        }
    dialog->grab().save(shot);
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
    EXPECT_LE(view->header()->length(), view->viewport()->width());
}

}  // namespace morvtest
