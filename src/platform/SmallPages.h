#pragma once

// While one lives, the kernel gives the process no huge pages, even where a library asks for them.
// x264 asks for its pictures, and a huge page is resident whole from the first byte touched: with
// each picture rounded up to 2 MB, a video import held about 30 MB more than the pages its encoder
// writes, for the same file. Programs started meanwhile inherit the setting, hence only while needed.
class SmallPages
{
public:
    SmallPages();
    // The last one gives back the setting found by the first.
    ~SmallPages();
    SmallPages(const SmallPages &) = delete;
    SmallPages &operator=(const SmallPages &) = delete;
};
