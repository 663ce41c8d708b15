#include "windows/applications/RunParameterUnit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TRunParameterForm::TRunParameterForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RunParameterForm"));
    setWindowFlag(Qt::Tool);
    auto *label = new QLabel(tr("Run application with the following parameters..."), this);
    TntComboBox1 = new QComboBox(this);
    TntComboBox1->setObjectName(QStringLiteral("TntComboBox1"));
    TntComboBox1->setEditable(true);
    TntComboBox1->setInsertPolicy(QComboBox::NoInsert);
    TntComboBox1->setAccessibleName(tr("Parameters"));
    label->setBuddy(TntComboBox1);
    auto *run = new QPushButton(tr("Run"), this);
    run->setObjectName(QStringLiteral("TntButton1"));
    run->setAccessibleName(tr("Run"));
    run->setDefault(true);
    auto *cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("TntButton2"));
    cancel->setAccessibleName(tr("Cancel"));
    connect(run, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, [this] { QDialog::reject(); });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(run);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(TntComboBox1);
    layout->addLayout(buttons);
    resize(348, 93);
    TntComboBox1->installEventFilter(this);
    TntComboBox1->lineEdit()->installEventFilter(this);
}

bool TRunParameterForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            accept();
            return true;
        }
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TRunParameterForm::reject()
{
    // Esc with a text clears the box first; the history itself stays.
    if (!TntComboBox1->currentText().isEmpty()) {
        TntComboBox1->clear();
        TntComboBox1->setEditText(QString());
        return;
    }
    QDialog::reject();
}

bool AskRunParameters(QWidget *parent, const QStringList &history, QString &parameters, const QString &caption)
{
    TRunParameterForm form(parent);
    form.setWindowTitle(!caption.isEmpty() ? caption : (parent ? parent->windowTitle() : QString()));
    form.TntComboBox1->addItems(history);
    form.TntComboBox1->setEditText(QString());
    const bool run = form.exec() == QDialog::Accepted;
    parameters = form.TntComboBox1->currentText();
    return run;
}
