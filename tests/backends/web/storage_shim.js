// A localStorage for the node-run tests: a Map with a quota in characters that a test sets
// through Module.storageQuota (Infinity by default), throwing as browsers do when it is full.
(function () {
  const items = new Map();
  const used = () => [...items].reduce((n, [k, v]) => n + k.length + v.length, 0);
  globalThis.localStorage = {
    get length() { return items.size; },
    key(i) { return i < items.size ? [...items.keys()][i] : null; },
    getItem(k) { return items.has(k) ? items.get(k) : null; },
    setItem(k, v) {
      v = String(v);
      const grow = (k.length + v.length) - (items.has(k) ? k.length + items.get(k).length : 0);
      if (used() + grow > (globalThis.storageQuota ?? Infinity))
        throw Object.assign(new Error('full'), { name: 'QuotaExceededError' });
      items.set(k, v);
    },
    removeItem(k) { items.delete(k); },
  };
})();
