#pragma once
// What the progress window shows of the profiles' reads and writes.

class IEntryTexts;

const IEntryTexts &ProfileEntryTexts();
