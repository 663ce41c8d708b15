#pragma once
// The messages window's reads report in the shared progress window: the
// overall line counts messages and attachments, the current line the parts
// of the file being downloaded.

#include "windows/messages/MessagesContext.h"

class TMessageReadProgress final : public IMessageReadProgress
{
public:
    void Show() override;
    void Hide() override;
    void SetOverall(const QString &text, int position, int maximum) override;
    void SetCurrentPosition(int position) override;
    void ServeEvents() override;
    TFilePartProgress PartProgress() override;
};
