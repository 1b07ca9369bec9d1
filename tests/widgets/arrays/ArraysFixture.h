/*
 * A test fixture that builds a shown 403 x 235 form named fInit. Four TRetEdit edits in a column
 * and four TSpeedButton buttons beside them are created while the form is loading. Each one is
 * added to ArEdit1 or ArSpeedButton1, so its index equals its loop position. The two arrays exist
 * before loading begins, and the count of each is set to the four members already added before
 * loading finishes.
 */
#pragma once

// A form laid out like the settings dialog: four path edits and four browse buttons, each
// gathered by a control array as the form's reading leaves them.
#include "platform/component/TForm.h"
#include "platform/component/TSpeedButton.h"
#include "widgets/arrays/ExtArr.h"
#include "widgets/arrays/StdArr.h"

#include "tests/QtTestApplication.h"

#include <gtest/gtest.h>

#include <memory>

namespace rowquill::testing {

class ArraysFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ensureApplication();
        form = std::make_unique<TForm>();
        form->SetName(QStringLiteral("fInit"));
        form->resize(403, 235);
        const char* edits[] = {"IniEdit", "IEEdit", "NSEdit", "htmlEdit"};
        ArEdit1 = new TArEdit(form.get());
        ArEdit1->SetName(QStringLiteral("ArEdit1"));
        ArSpeedButton1 = new TArSpeedButton(form.get());
        ArSpeedButton1->SetName(QStringLiteral("ArSpeedButton1"));
        BeginLoading(form.get());
        for (int i = 0; i < 4; ++i) {
            auto* edit = new TRetEdit(form.get(), form.get());
            edit->SetName(QString::fromLatin1(edits[i]));
            // The edits sit 40 pixels apart, at y 24, 64, 104 and 144, with the buttons at x 365
            // on the same rows.
            edit->setGeometry(16, 24 + 40 * i, 350, 20);
            Edits[i] = edit;
            auto* button = new TSpeedButton(form.get(), form.get());
            button->SetName(QStringLiteral("SpeedButton%1").arg(i + 1));
            button->setGeometry(365, 23 + 40 * i, 23, 22);
            Buttons[i] = button;
            ArEdit1->AddCntrl(edit);
            ArSpeedButton1->AddCntrl(button);
        }
        // The count equals the members already added, so no member is created or destroyed here.
        ArEdit1->SetNumOfArry(4);
        ArSpeedButton1->SetNumOfArry(4);
        FinishLoading(form.get());
        // The form is shown so that mouse clicks, focus and key presses in the tests reach the
        // controls.
        form->show();
    }
    // Destroying the form destroys the arrays and controls it parents.
    void TearDown() override { form.reset(); }

    std::unique_ptr<TForm> form;
    TArEdit* ArEdit1 = nullptr;
    TArSpeedButton* ArSpeedButton1 = nullptr;
    TRetEdit* Edits[4] = {};
    TSpeedButton* Buttons[4] = {};
};

} // namespace rowquill::testing
