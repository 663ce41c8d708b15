#pragma once
// The image-format plugins, loaded on a worker thread while the start-up
// goes on. The first picture that Qt reads by a format no plugin names
// (the style's PNG icons in the status bar) loads every image plugin, each
// with its libraries, a good five milliseconds that would otherwise stand
// between the splash and the main window's first frame.

#include <QThread>

#include <memory>

class TImagePluginPreload
{
public:
    // Starts the load at once.
    TImagePluginPreload();
    // Waits for the load to end.
    ~TImagePluginPreload();

    TImagePluginPreload(const TImagePluginPreload &) = delete;
    TImagePluginPreload &operator=(const TImagePluginPreload &) = delete;

    void Wait();

private:
    std::unique_ptr<QThread> thread_;
};
