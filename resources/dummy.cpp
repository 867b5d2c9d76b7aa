// The library only carries the compiled picture resources.
