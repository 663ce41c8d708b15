#pragma once
// The files and folders the program keeps in its data folder for all phones,
// and the start-up step that prepares them.

#include <QString>

// Removes a trace file an earlier run's crash report left behind and makes
// the pictures folder. Called once by the program before its first window;
// failures are not reported here (the code that stores pictures meets them).
void PrepareProgramFolders();

// Program-folder files and folders; folders end with "/".
QString PBColumnsFile();
QString PicturesDir();
