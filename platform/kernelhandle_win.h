#ifndef KERNELHANDLE_WIN_H
#define KERNELHANDLE_WIN_H

#include <windows.h>

// A kernel handle (a file, a process, a token, a mutex), closed whichever way the function or
// object that holds it ends. Windows only.
class KernelHandle
{
public:
    KernelHandle() = default;
    explicit KernelHandle(HANDLE handle)
        : m_handle(handle)
    {
    }
    ~KernelHandle() { reset(); }
    KernelHandle(const KernelHandle &) = delete;
    KernelHandle &operator=(const KernelHandle &) = delete;

    HANDLE get() const { return m_handle; }
    // For a function that hands back a new handle through a pointer.
    HANDLE *receive()
    {
        reset();
        return &m_handle;
    }
    // Both of the values functions use for "no handle" count as none.
    bool isValid() const { return m_handle && m_handle != INVALID_HANDLE_VALUE; }
    void reset(HANDLE handle = nullptr)
    {
        if (isValid())
            CloseHandle(m_handle);
        m_handle = handle;
    }
    HANDLE release()
    {
        const HANDLE handle = m_handle;
        m_handle = nullptr;
        return handle;
    }

private:
    HANDLE m_handle = nullptr;
};

#endif // KERNELHANDLE_WIN_H
