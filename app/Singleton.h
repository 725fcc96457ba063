#pragma once
// The process-wide holder of the triangle's corner count. Exactly one instance, created on
// first use and living until the process ends.

class Singleton {
public:
    static Singleton* GetInstance() {
        static Singleton instance;
        return &instance;
    }

    int cornerCount = 0;

private:
    Singleton() = default;
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;
};
