// tSingletonSupport<T>: the base of the game's one-of-a-kind services (job pool, game clock,
// delayed callbacks, cabinet system, renderer, ...). It only holds the static instance pointer
// through which the rest of the game reaches the service; whoever builds the object (usually the
// application) publishes it right after construction and clears it right after deletion.
#pragma once

template <class T>
class tSingletonSupport {
public:
  static T* _pInstance;

  static T* getInstance() { return _pInstance; }

protected:
  tSingletonSupport() = default;
  ~tSingletonSupport() = default;
  tSingletonSupport(const tSingletonSupport&) = delete;
  tSingletonSupport& operator=(const tSingletonSupport&) = delete;
};

template <class T>
T* tSingletonSupport<T>::_pInstance = nullptr;
