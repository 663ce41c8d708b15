# What keeps a clean build short on a many-core machine: a compile waits only
# for what it reads, so that the cores are busy from the first minute to the
# last link, and the longest chain of steps that must follow each other stays
# short.

# A target's moc and uic steps read its own sources and forms; they need none
# of the libraries it links built first. By default CMake makes them wait for
# every target the target depends on, and every compile of a target waits for
# its moc and uic steps: the libraries compiled one layer after another, each
# waiting for the archives of all below it. A compile still waits for the
# moc and uic steps of the libraries it links, whose generated headers it
# may read.
set(CMAKE_AUTOGEN_ORIGIN_DEPENDS OFF)

# zandrel_built_beside(<target> <other targets...>)
# For a program that loads or starts the other targets' files when it runs
# (the program the tests start, the stand-in device library): they are made
# before <target> is linked, and so by any build of <target>, but its
# compiles do not wait for them, as they would after add_dependencies(). The
# other targets make a file (a program, a module or shared library), and may
# be defined after <target>.
function(zandrel_built_beside target)
  foreach(other IN LISTS ARGN)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS $<TARGET_FILE:${other}>)
  endforeach()
endfunction()

# zandrel_widget_test_pch()
# The precompiled headers of the test programs of the shell and the section
# windows (zandrel_tests(... WIDGETS)): the test framework and the Qt headers
# of every test program, and the widget headers that nearly every file of
# these programs includes, which the other programs' headers leave to be
# parsed again in each batch. Made in tests/, whose compile settings the test
# programs share. QtTest stays out: its headers read macros that differ from
# one program to the next (the Qt modules it links, its folders), and the
# compiler takes precompiled headers only where those are the same. So do the
# project's own headers: they change often, and parsing them costs a batch
# well under a second.
function(zandrel_widget_test_pch)
  set(pch ${CMAKE_CURRENT_BINARY_DIR}/WidgetTestPch.cpp)
  file(CONFIGURE OUTPUT ${pch} CONTENT "// Carries the widget tests' precompiled headers.\n")
  add_library(zandrel_widget_test_pch OBJECT ${pch})
  target_link_libraries(zandrel_widget_test_pch PUBLIC Qt6::Widgets GTest::gtest GTest::gmock)
  target_precompile_headers(zandrel_widget_test_pch PRIVATE
    <gtest/gtest.h> <gmock/gmock.h> <QByteArray> <QString> <QStringList> <QList> <QObject> <QDir> <QFile>
    <QHash> <QDateTime> <QTemporaryDir> <QTimer> <QScopeGuard> <memory> <functional> <algorithm>
    <QApplication> <QWidget> <QDialog> <QAction> <QMenu> <QLabel> <QLineEdit> <QPushButton> <QToolButton>
    <QComboBox> <QCheckBox> <QMessageBox> <QTreeView> <QTreeWidget> <QHeaderView> <QStackedWidget>
    <QKeyEvent> <QPainter> <QAbstractItemModel>)
endfunction()
