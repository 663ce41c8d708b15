// The run-parameters prompt: Enter runs with the typed text; Esc first
// empties the box and only then closes without running.

#include "windows/applications/RunParameterUnit.h"

#include "support/TestText.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Runs `answer` on the prompt once it is shown.
void OnPrompt(const std::function<void(TRunParameterForm &)> &answer)
{
    QTimer::singleShot(0, [answer] {
        auto *form = qobject_cast<TRunParameterForm *>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        answer(*form);
    });
}

TEST(RunParameterPrompt, EnterRunsWithTheTypedText)
{
    OnPrompt([](TRunParameterForm &form) {
        EXPECT_EQ(form.TntComboBox1->count(), 2);
        EXPECT_TRUE(form.TntComboBox1->currentText().isEmpty());
        QTest::keyClicks(form.TntComboBox1->lineEdit(), S("-v"));
        QTest::keyClick(form.TntComboBox1->lineEdit(), Qt::Key_Return);
    });
    QString parameters;
    EXPECT_TRUE(AskRunParameters(nullptr, {S("a"), S("b")}, parameters, S("Apps")));
    EXPECT_EQ(parameters, S("-v"));
}

TEST(RunParameterPrompt, FirstEscEmptiesTheBoxSecondCloses)
{
    OnPrompt([](TRunParameterForm &form) {
        form.TntComboBox1->setEditText(S("typed"));
        QTest::keyClick(form.TntComboBox1->lineEdit(), Qt::Key_Escape);
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(form.TntComboBox1->currentText().isEmpty());
        EXPECT_EQ(form.TntComboBox1->count(), 0);
        QTest::keyClick(form.TntComboBox1->lineEdit(), Qt::Key_Escape);
    });
    QString parameters = S("stale");
    EXPECT_FALSE(AskRunParameters(nullptr, {S("a")}, parameters, QString()));
    EXPECT_TRUE(parameters.isEmpty());
}

} // namespace
