// The run-parameters prompt: Enter runs with the typed text; Esc first
// empties the box and only then closes without running.

#include "windows/applications/RunParameterUnit.h"

#include "support/TestText.h"
#include "support/widgets/FormControl.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Runs `answer` on the prompt's box and the prompt once it is shown.
void OnPrompt(const std::function<void(QComboBox &, const TRunParameterForm &)> &answer)
{
    QTimer::singleShot(0, [answer] {
        auto *form = qobject_cast<TRunParameterForm *>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        answer(*FormControl<QComboBox>(*form, "TntComboBox1"), *form);
    });
}

TEST(RunParameterPrompt, EnterRunsWithTheTypedText)
{
    OnPrompt([](QComboBox &box, const TRunParameterForm &) {
        EXPECT_EQ(box.count(), 2);
        EXPECT_TRUE(box.currentText().isEmpty());
        QTest::keyClicks(box.lineEdit(), S("-v"));
        QTest::keyClick(box.lineEdit(), Qt::Key_Return);
    });
    QString parameters;
    EXPECT_TRUE(AskRunParameters(nullptr, {S("a"), S("b")}, parameters, S("Apps")));
    EXPECT_EQ(parameters, S("-v"));
}

TEST(RunParameterPrompt, FirstEscEmptiesTheBoxSecondCloses)
{
    OnPrompt([](QComboBox &box, const TRunParameterForm &form) {
        box.setEditText(S("typed"));
        QTest::keyClick(box.lineEdit(), Qt::Key_Escape);
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(box.currentText().isEmpty());
        EXPECT_EQ(box.count(), 0);
        QTest::keyClick(box.lineEdit(), Qt::Key_Escape);
    });
    QString parameters = S("stale");
    EXPECT_FALSE(AskRunParameters(nullptr, {S("a")}, parameters, QString()));
    EXPECT_TRUE(parameters.isEmpty());
}

} // namespace
