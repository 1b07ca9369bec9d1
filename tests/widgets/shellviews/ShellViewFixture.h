#pragma once

// A fixture folder tree with the services of the shell views faked: opened URLs and trashed
// paths are recorded, dialogs answered by script.
#include "platform/shell/ShellServices.h"
#include "tests/QtTestApplication.h"
#include "tests/platform/shell/ShellFixture.h"
#include "tests/support/ScriptedDialogHost.h"
#include "widgets/shellviews/ShView.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace rowquill::testing {

class ShellViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureApplication();
        services.dialogs = &host;
        services.openUrl = [this](const QUrl& url) {
            opened << url;
            return openSucceeds;
        };
        services.moveToTrash = [this](const QString& path) {
            trashed << path;
            return true;
        };
    }

    std::unique_ptr<TFolderView> makeTree() {
        auto tree = std::make_unique<TFolderView>();
        tree->setNamespace(fx.ns.get());
        tree->setServices(&services);
        return tree;
    }

    // The texts of a node's children.
    static QStringList childTexts(QTreeWidgetItem* node) {
        QStringList texts;
        for (int i = 0; node && i < node->childCount(); ++i)
            texts << node->child(i)->text(0);
        return texts;
    }

    // Edits the label of `item` in `view` as a user would: the editor, a new text, Return.
    static void editLabel(QTreeWidget* view, QTreeWidgetItem* item, const QString& text) {
        view->show();
        view->setCurrentItem(item);
        view->editItem(item, 0);
        QLineEdit* editor = nullptr;
        for (QLineEdit* e : view->findChildren<QLineEdit*>())
            if (e->isVisible())
                editor = e;
        ASSERT_TRUE(editor);
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the editor commits through a queued call
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Presses the left button at `at` and moves it 40 pixels down with the button held.
    static void pressAndDrag(QAbstractItemView* view, QPoint at) {
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
        for (const QPoint step : {QPoint(0, 2), QPoint(0, 40)}) {
            const QPointF to(at + step);
            QMouseEvent move(QEvent::MouseMove, to, view->viewport()->mapToGlobal(to), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(view->viewport(), &move);
        }
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at + QPoint(0, 40));
    }

    IdListPtr parse(const QString& relative) { return fx.ns->ParseDisplayName(fx.path(relative)); }

    ShellFixture fx;
    ScriptedDialogHost host;
    ShellServices services;
    QList<QUrl> opened;
    QStringList trashed;
    bool openSucceeds = true;
};

} // namespace rowquill::testing
